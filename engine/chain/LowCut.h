#pragma once

#include "engine/RigSettings.h"
#include "engine/chain/StageConventions.h"
#include "engine/filters/Biquad.h"

// The heavy-metal amp's tight control: a high-pass from 30 Hz to 200 Hz before the amp.
class LowCut
{
public:
    void prepare (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    BiquadCoefficients sections[2];
    EffectSmoother frequency;
};
