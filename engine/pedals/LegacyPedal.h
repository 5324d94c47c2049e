#pragma once

#include "engine/RigSettings.h"
#include "engine/pedals/OctaveShifter.h"
#include "engine/pedals/PedalVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The rig's own single pedal slot after its neural model ("pedal", "pedalOn", "pedalDrive",
// "pedalLevel", "pedalTone", "boostTight", "compressAmount", "compressAttack"). Unlike the
// board slots it has no cross-fade: it is fully in or out at once, and its knobs follow the
// chain's 40 ms ramps. Its wah is the chain's own wah stage, so type 3 only sets 0 dB here.
class LegacyPedal
{
public:
    void prepare (double sampleRate, int blockSize);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

private:
    template <int Type>
    void applyLevel (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    PedalVoice voice;
    OctaveShifter octave;
    juce::SmoothedValue<float> level;
};
