/*
 * Mixes a slightly late copy of each channel back into that channel. The smoothed amount decides
 * between the idle path and the mixing path, and both keep feeding the line and moving the phase,
 * so switching on never plays stale audio.
 */
#include "engine/effects/Doubler.h"

#include <cmath>

void Doubler::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    phase = 0.0;
    // The deepest read is 19 + 1.8 = 20.8 ms, well inside the 60 ms line.
    line.prepare ((int) (0.06 * sampleRate) + 8);
    prepareEffectSmoother (amount, sampleRate, 0.0f);
}

void Doubler::process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept
{
    amount.setTargetValue (settings.mode != 0 ? settings.doubler : 0.0f);

    const double baseDelay[2] = { 0.012 * sampleRate, 0.019 * sampleRate };
    const double fixedDelay[2] = { std::round (baseDelay[0]), std::round (baseDelay[1]) };
    const double phaseStep = juce::MathConstants<double>::twoPi * 0.37 / sampleRate;
    float* channels[2] = { left, right };
    // Both tests are needed: a ramp just starting from 0 still reads 0 but is smoothing.
    if (! amount.isSmoothing() && amount.getCurrentValue() == 0.0f)
    {
        // Off: the output is the input; the line and the drift go on as if it played.
        for (int i = 0; i < numSamples; ++i)
        {
            line.write (0, left[i]);
            line.write (1, right[i]);
            line.advance();
            phase += phaseStep;
            if (phase > juce::MathConstants<double>::twoPi)
                phase -= juce::MathConstants<double>::twoPi;
        }
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        const float a = amount.getNextValue();
        for (int ch = 0; ch < 2; ++ch)
        {
            const float y = channels[ch][i];
            line.write (ch, y);
            // The 1.7 radian offset stops both channels drifting in step; the left delay swings
            // between 10.2 and 13.8 ms.
            const double delay = settings.doublerAdditive
                                     ? fixedDelay[ch]
                                     : sampleRate * 0.0018 * std::sin (phase + (ch == 1 ? 1.7 : 0.0)) + baseDelay[ch];
            const float q = line.read (ch, delay);
            // At a = 1 the additive form gives y + q, the cross-fade 0.5y + 0.5q.
            channels[ch][i] = settings.doublerAdditive ? y + a * q : (1.0f - 0.5f * a) * y + 0.5f * a * q;
        }
        line.advance();
        phase += phaseStep;
        if (phase > juce::MathConstants<double>::twoPi)
            phase -= juce::MathConstants<double>::twoPi;
    }
}
