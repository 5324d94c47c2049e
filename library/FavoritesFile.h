#pragma once

#include <juce_core/juce_core.h>

// The favourites file's text: one JSON object {"version": 1, "tones": [key, ...]} on one line.

// Reads the file's bytes (UTF-8, a byte-order mark allowed) all-or-nothing: on success `keys`
// holds the file's keys in file order without repeats; on failure it is left as it was and the
// result says why.
juce::Result parseFavorites (const juce::MemoryBlock& bytes, juce::StringArray& keys);

// The file's text for these keys, in their order, "version" first.
juce::String favoritesText (const juce::StringArray& keys);
