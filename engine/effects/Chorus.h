#pragma once

#include "engine/RigSettings.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/EffectSmoother.h"

// Stereo chorus: one modulated tap per channel around 12 ms, the right LFO 2.2 rad
// ahead; the wet share is capped so the dry signal always dominates.
class Chorus
{
public:
    void prepare (double sampleRate);
    void reset() noexcept { line.clear(); }
    void process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    double phase = 0.0;
    StereoDelayLine line;
    EffectSmoother mix, rate, depth;
};
