#pragma once

#include "engine/RigSettings.h"
#include "engine/filters/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Peak-following noise gate with hysteresis and hold. It only computes the gain curve;
// the chain applies it at the end of the amp section, after the amp has added its noise.
class NoiseGate
{
public:
    void prepare (double sampleRate, int blockSize);

    // Envelope of the block into the gain buffer. Non-finite samples become 0; with
    // inputHighPass (one section per channel) the samples also pass the input high-pass.
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, BiquadCoefficients* inputHighPass) noexcept;

    // Multiplies the first two channels by the gain of the last process call.
    void applyGain (juce::AudioBuffer<float>& buffer) const noexcept;

    const juce::AudioBuffer<float>& getGainBuffer() const noexcept { return gainBuffer; }

private:
    double sampleRate = 44100.0;
    float peak[2] {}, envelope[2] {};
    bool open[2] {};
    int hold[2] {};
    juce::AudioBuffer<float> gainBuffer;
};
