#pragma once

#include "engine/RigSettings.h"
#include "engine/chain/StageConventions.h"
#include "engine/filters/Biquad.h"

// Wah: a resonant peak swept from 350 Hz to 2.2 kHz, faded in and out by a mix ramp. The
// filter always runs so its state is warm when the wah is switched on.
class WahStage
{
public:
    void prepare (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    BiquadCoefficients sections[2];
    EffectSmoother position, mix;
};
