#pragma once

#include "library/ToneTable.h"

#include <juce_core/juce_core.h>

// Helpers the library tests share: the embedded documents parsed, and the catalogue's view of a song.
juce::var parseDocument (const char* data, int size);
juce::var parseEmbedded (const char* resourceName);
juce::var parseToneDocument (int tone);

// A song with its recording suffixes removed and the fixed aliases applied, as the catalogue keys it.
juce::String catalogueKeyOf (const juce::String& song);

// Tones the library lists with the embedded catalogue.
bool isListedByCatalogue (int tone);
