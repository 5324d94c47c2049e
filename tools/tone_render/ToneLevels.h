#pragma once

#include "engine/analysis/MatchEqTable.h"
#include "processor/HarmosineProcessor.h"

// A library tone's level as the level tables need it: the reference performance through the
// tone's amp section, measured the way a learn capture's level is measured, once without and
// once with the match equaliser that the same render would learn against the tone's reference.
constexpr double toneLevelSampleRate = 48000.0;
constexpr int toneLevelBlockSize = 512;

// The performance the levels are measured with: the plain guitar that render_profiles plays
// with --default-guitar, what a player's capture looks like, the same for every tone so that
// the trims tell the rigs apart rather than the songs' own guitarists.
juce::AudioBuffer<float> makeLevelPerformance();

struct ToneLevels
{
    float rawTrimDb = 0.0f, matchedTrimDb = 0.0f; // NaN when the render cannot be measured
    float rawHeadroomDb = 0.0f, matchedHeadroomDb = 0.0f;
    MatchEqTable referenceMatch;
    // For a tone selected with an additive double: the level the double adds, taken back
    // (the trims above are measured without it); 0 otherwise.
    bool additiveDouble = false;
    float doubleSafetyDb = 0.0f;
};

// The one place the level tables render through the rig: the performance as a learn capture,
// through the processor's offline amp section for its current tone and rig.
juce::AudioBuffer<float> renderToneThroughRig (HarmosineProcessor& processor, const juce::AudioBuffer<float>& performance);

// The match that learning the render would design against the reference profile the
// processor holds for its tone (flat when either curve is unusable).
MatchEqTable referenceMatchTable (const HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered);

// Measures a render of the processor's current tone.
ToneLevels measureToneLevels (HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered);

// The render's level as measureCaptureLevel reads it, plus the trim the processor applies now:
// where the tone plays against the level target (NaN when the render cannot be measured).
float trimmedLevelDb (HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered,
                      const MatchEqTable& matchTable = {}, bool matchActive = false);
