#pragma once

#include <juce_core/juce_core.h>

// The favourites file's text: one JSON object {"version": 1, "tones": [key, ...]} on one line.

// Reads the text all-or-nothing: on success `keys` holds the file's keys in file order without
// repeats; on failure it is left as it was and the result says why.
juce::Result parseFavorites (const juce::String& text, juce::StringArray& keys);

// The file's text for these keys, in their order, "version" first.
juce::String favoritesText (const juce::StringArray& keys);
