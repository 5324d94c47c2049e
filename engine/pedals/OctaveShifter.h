#pragma once

#include "engine/pitch/PitchShifter.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Octave pedal: an octave-up and an octave-down copy of the input mixed with the dry
// signal, each of the three levels following its knob with a 20 ms ramp.
class OctaveShifter
{
public:
    void prepare (double sampleRate, int blockSize);
    void reset() noexcept; // clears both shifters' history, keeps the levels

    // Mixes the first min(channels, 2) channels in place; the levels are held to 0..1.
    void process (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept;

private:
    PitchShifter upShifter, downShifter;
    juce::AudioBuffer<float> upBuffer, downBuffer;
    juce::SmoothedValue<float> upLevel, downLevel, dryLevel;
};
