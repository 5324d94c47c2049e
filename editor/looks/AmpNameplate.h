#pragma once

#include <juce_graphics/juce_graphics.h>

// How one amp face's nameplate is lettered.
struct AmpNameplateStyle
{
    juce::String caption;
    juce::String typeface; // an installed family, spelled as installed
    int styleFlags = 0;    // 0 plain, 1 bold, 2 italic
    float kerning = 0.0f;
};

// The first candidate family that is installed (compared ignoring case, returned as installed);
// otherwise the installed family behind the default serif or sans-serif typeface.
juce::String resolveTypeface (const juce::StringArray& candidates, bool serifFallback);

// The same search over a given list of installed families.
juce::String resolveTypefaceAmong (const juce::StringArray& installed, const juce::StringArray& candidates,
                                   bool serifFallback);

// The nameplate of amp model 0..8 ("amp"), or of the Heavy Metal voice when heavyMetal is set.
const AmpNameplateStyle& ampNameplateStyle (int ampIndex, bool heavyMetal);
