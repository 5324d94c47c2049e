#pragma once

#include "engine/RigSettings.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/EffectSmoother.h"
#include "engine/filters/StereoBiquad.h"

// Algorithmic room after a pre-delay of up to 200 ms, with a tilt section on the wet
// signal. The dry path is doubled (x 2) whether the reverb is on or not; the output
// level calibration is measured through this same stage, so the factor is part of
// the rig's gain structure.
class PreDelayedReverb
{
public:
    void prepare (double sampleRate, int maxBlockSize);
    // Clears the tail and the pre-delay; the next block snaps the wet mix instead of ramping.
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept;

    static double preDelaySamples (const RigSettings& settings, double sampleRate) noexcept;
    static juce::Reverb::Parameters reverbParameters (const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    juce::Reverb reverb;
    juce::AudioBuffer<float> reverbInput;
    StereoDelayLine preDelayLine;
    EffectSmoother mix, preDelay;
    StereoBiquad toneSection;
    bool snapMix = true;
};
