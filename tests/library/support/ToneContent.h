#pragma once

#include "library/ToneTable.h"

#include <juce_core/juce_core.h>

// Helpers the library tests share: the embedded documents parsed.
juce::var parseDocument (const char* data, int size);
juce::var parseEmbedded (const char* resourceName);
juce::var parseToneDocument (int tone);
