/*
 * Mixes each channel with a copy of itself read from a delay line at a slowly swinging distance.
 * Each sample is written, read back at the LFO's delay and blended, then the line and the phase
 * move on once for both channels. The line is fed even when the effect is off, so switching on
 * finds real audio in it.
 */
#include "engine/effects/Chorus.h"

#include <cmath>

void Chorus::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    phase = 0.0;
    line.prepare ((int) (0.08 * sampleRate) + 8);
    prepareEffectSmoother (mix, sampleRate, 0.0f);
    prepareEffectSmoother (rate, sampleRate, 1.2f);
    prepareEffectSmoother (depth, sampleRate, 0.5f);
}

void Chorus::process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept
{
    mix.setTargetValue (settings.chorusOn ? settings.chorusMix : 0.0f);
    rate.setTargetValue (settings.chorusRate);
    depth.setTargetValue (settings.chorusDepth);

    float* channels[2] = { left, right };
    // The short path waits until the mix ramp has settled at 0, so switching off fades out first.
    if (! mix.isSmoothing() && mix.getCurrentValue() == 0.0f)
    {
        // Off: the output is the input; the line and the LFO go on as if it played.
        for (int i = 0; i < numSamples; ++i)
        {
            const double r = rate.getNextValue();
            depth.getNextValue();
            line.write (0, left[i]);
            line.write (1, right[i]);
            line.advance();
            // The rate is in cycles per second: 1.2 at 48 kHz takes 40000 samples per turn.
            // Wrapping keeps the phase small.
            phase += r * juce::MathConstants<double>::twoPi / sampleRate;
            if (phase > juce::MathConstants<double>::twoPi)
                phase -= juce::MathConstants<double>::twoPi;
        }
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        const float wet = juce::jlimit (0.0f, 0.8f, mix.getNextValue());
        const double r = rate.getNextValue(), u = depth.getNextValue();
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            line.write (ch, x);
            // At depth 0.5 the delay swings between 9.5 and 14.5 ms, which is 456 to 696 samples
            // at 48 kHz.
            const double delay = (0.012 + 0.005 * u * std::sin (phase + (ch == 1 ? 2.2 : 0.0))) * sampleRate;
            // The mix is capped at 0.8, so the delayed share reaches at most 0.28 and the dry
            // share stays at 0.72 or more.
            channels[ch][i] = wet * 0.35f * line.read (ch, delay) + (1.0f - 0.35f * wet) * x;
        }
        line.advance();
        phase += r * juce::MathConstants<double>::twoPi / sampleRate;
        if (phase > juce::MathConstants<double>::twoPi)
            phase -= juce::MathConstants<double>::twoPi;
    }
}
