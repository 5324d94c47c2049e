/*
 * Reads an echo from the line, darkens it with the low-pass, and uses that one value both for the
 * output and for the feedback written back. Time, mix, feedback and tone are ramped per sample,
 * and both channels share them while keeping separate filter states.
 */
#include "engine/effects/TempoDelay.h"

#include <algorithm>
#include <cmath>

void TempoDelay::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The slowest synced echo, a quarter at 30 bpm, lasts 2 s and so fits.
    line.prepare ((int) (2.1 * sampleRate) + 8);
    prepareEffectSmoother (time, sampleRate, (float) (0.3 * sampleRate));
    prepareEffectSmoother (mix, sampleRate, 0.12f);
    prepareEffectSmoother (feedback, sampleRate, 0.28f);
    prepareEffectSmoother (tone, sampleRate, 0.75f);
    // The tone ramp starts at 0.75, so this value forces the pole to be computed on the first
    // sample.
    designedTone = -1.0f;
    reset();
}

void TempoDelay::reset() noexcept
{
    line.clear();
    lowPassState[0] = lowPassState[1] = 0.0f;
}

double TempoDelay::delayTimeSeconds (const RigSettings& s) noexcept
{
    if (s.delaySync)
    {
        // Without a host tempo the global one applies. At 120 bpm a beat is 0.5 s and a dotted
        // eighth 0.375 s.
        const double bpm = s.hostBpm > 0.0f ? s.hostBpm : s.globalBpm;
        const double beat = 60.0 / juce::jlimit (30.0, 300.0, bpm);
        switch (s.delayDivision)
        {
            case 0: return beat;          // quarter
            case 2: return beat * 0.75;   // dotted eighth
            case 3: return beat * 0.25;   // sixteenth
            default: return beat * 0.5;   // eighth, and anything unknown
        }
    }
    const double seconds = s.time * 0.001;
    // Slapback takes 35% of the knob time within limits: 300 ms becomes 105 ms, while 100 ms would
    // give 35 and is raised to 60.
    return s.delayMode == 1 ? juce::jlimit (0.06, 0.18, 0.35 * seconds) : seconds;
}

float TempoDelay::feedbackTarget (const RigSettings& s) noexcept
{
    return s.delayMode == 1 ? std::min (s.delayFeedback, 0.22f) : s.delayFeedback;
}

void TempoDelay::process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept
{
    time.setTargetValue ((float) (delayTimeSeconds (settings) * sampleRate));
    mix.setTargetValue (settings.delayOn ? settings.delay : 0.0f);
    feedback.setTargetValue (feedbackTarget (settings));
    tone.setTargetValue (settings.delayTone);

    const double topHz = std::min (0.45 * sampleRate, 12000.0);
    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = time.getNextValue();
        const float g = mix.getNextValue();
        // Feedback below 1 makes the repeats die away, as the low-pass never adds gain.
        const float f = juce::jlimit (0.0f, 0.88f, feedback.getNextValue());
        const float l = tone.getNextValue();
        if (l != designedTone) // the pole only moves while the tone knob ramps
        {
            designedTone = l;
            // The cutoff moves in equal ratios: with a 12 kHz top, tone 0.5 lands near 3286 Hz,
            // the geometric mean.
            lowPassPole = std::exp (-juce::MathConstants<double>::twoPi * 900.0 * std::pow (topHz / 900.0, (double) l) / sampleRate);
        }
        const float smoothing = (float) (1.0 - lowPassPole);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float z = channels[ch][i];
            // The read has to precede the write, because the sample written contains the echo just
            // read.
            float w = line.read (ch, t);
            w = lowPassState[ch] + (w - lowPassState[ch]) * smoothing;
            lowPassState[ch] = w;
            // The line is fed whatever the mix, so switching the delay on fades in echoes of what
            // was already played.
            line.write (ch, f * w + z);
            channels[ch][i] = g * w + z;
        }
        line.advance();
    }
}
