#pragma once

#include "engine/RigSettings.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/EffectSmoother.h"

// Double-tracking: a second voice 12 ms (left) and 19 ms (right) late, either added
// at fixed delays or cross-faded in with a slow 0.37 Hz drift. Off in mono output.
class Doubler
{
public:
    void prepare (double sampleRate);
    void reset() noexcept { line.clear(); }
    void process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    double phase = 0.0;
    StereoDelayLine line;
    EffectSmoother amount;
};
