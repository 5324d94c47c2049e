/*
 * Scales both channels by a ramped gain, the level cut and the fade, then limits the result. The
 * ramp and the fade countdown carry over between calls; reset() restarts both, while process()
 * only moves the ramp's target.
 */
#include "engine/effects/OutputStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

void OutputStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    prepareEffectSmoother (gain, sampleRate, std::pow (10.0f, -0.45f));
    fadeCounter = 0;
}

float OutputStage::levelCutDb (const RigSettings& s) noexcept
{
    // Positive values count as no cut: +3 becomes 0, and -40 becomes -30.
    return juce::jlimit (-30.0f, 0.0f, s.levelCut);
}

float OutputStage::targetGain (const RigSettings& s) noexcept
{
    return decibelGainOrSilence (s.calibratedOutputTrimDb + s.output - levelCutDb (s));
}

void OutputStage::reset (const RigSettings& settings) noexcept
{
    gain.setCurrentAndTargetValue (targetGain (settings));
    fadeCounter = (int) (0.12 * sampleRate);
}

void OutputStage::process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept
{
    const float target = targetGain (settings);
    gain.setTargetValue (target);
    const float levelCutGain = decibelGainOrSilence (levelCutDb (settings));
    // A DI-fit tone is calibrated to its level: the ramp may fall to it but never rise past it.
    const float ceiling = settings.diFitTone != 0 ? target : std::numeric_limits<float>::max();
    const double fadeLength = 0.07 * sampleRate;

    for (int i = 0; i < numSamples; ++i)
    {
        const float t = std::min (gain.getNextValue(), ceiling);
        float fade = 1.0f;
        // At 48 kHz the counter starts at 5760 against a fade length of 3360. Down to 3360 the
        // fraction is at or below 0 and clamps to silence; at 1680 it is 0.5.
        if (fadeCounter >= 1)
            fade = (float) juce::jlimit (0.0, 1.0, (fadeLength - fadeCounter--) / fadeLength);
        const float g = t * levelCutGain * fade;

        const float l = left[i] * g, r = right[i] * g;
        // The finite test must come first: the clamp would let NaN through and turn infinity into
        // a full-level sample.
        left[i] = std::isfinite (l) ? juce::jlimit (-clipLevel, clipLevel, l) : 0.0f;
        right[i] = std::isfinite (r) ? juce::jlimit (-clipLevel, clipLevel, r) : 0.0f;
    }
}
