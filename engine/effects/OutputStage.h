#pragma once

#include "engine/RigSettings.h"
#include "engine/effects/DecibelGain.h"
#include "engine/effects/EffectSmoother.h"

// Output gain (calibration trim + output knob - level cut), the fade-in after a tone
// reset and the final clip at +-0.98 of full scale; non-finite samples leave as 0.
class OutputStage
{
public:
    static constexpr float clipLevel = 0.98f;

    void prepare (double sampleRate); // -9 dB, no fade
    // Snaps the gain to the settings and mutes for 50 ms, then fades in over 70 ms.
    void reset (const RigSettings& settings) noexcept;
    void process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept;

    static float levelCutDb (const RigSettings& settings) noexcept;
    static float targetGain (const RigSettings& settings) noexcept;

private:
    double sampleRate = 44100.0;
    EffectSmoother gain;
    int fadeCounter = 0;
};
