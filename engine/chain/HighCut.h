#pragma once

#include "engine/RigSettings.h"
#include "engine/filters/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The clean preamp's bandwidth: a low-pass at cleanLowpass Hz, bypassed at 0.
class HighCut
{
public:
    void prepare (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    BiquadCoefficients sections[2];
};
