#pragma once

#include "engine/RigSettings.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/EffectSmoother.h"

// Feedback echo, tempo-synced or free, with a one-pole low-pass in the loop
// (900 Hz at tone 0 up to 12 kHz at tone 1). Slapback keeps the time short and the
// repeats few.
class TempoDelay
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept;

    // The echo time the settings ask for, in seconds.
    static double delayTimeSeconds (const RigSettings& settings) noexcept;
    // The feedback the settings ask for, before the 0.88 safety clamp.
    static float feedbackTarget (const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    StereoDelayLine line;
    EffectSmoother time, mix, feedback, tone;
    float lowPassState[2] {};
    float designedTone = -1.0f; // tone of the cached low-pass coefficient
    double lowPassPole = 0.0;
};
