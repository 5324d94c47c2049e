#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content all-or-nothing: the text (UTF-8, no byte-order mark, line ends as
// `lineEnd`) goes into a temporary file beside the target, which replaces the target only once
// every byte is known to be on disk. JUCE's File::replaceWithText does not check its writes, so a
// full disk would leave a truncated file behind a reported success. Gives false, with the old file
// untouched, when the temporary file cannot be made, written, flushed in full or moved over the
// target.
bool replaceFileWithTextAtomically (const juce::File& target, const juce::String& text, const char* lineEnd);
