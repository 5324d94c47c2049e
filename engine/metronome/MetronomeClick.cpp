/*
 * Renders a metronome as short decaying cosine bursts and adds them to an audio block. Countdown,
 * oscillator phase, remaining click length and bar position live in the MetronomeClick passed in,
 * so a click or beat that spans two blocks carries on without a seam. Click length, beat interval
 * and pitch step all derive from the sample rate that prepare stores.
 */
#include "engine/metronome/MetronomeClick.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr float outputLimit = 0.98f;
constexpr int chunkSize = 256; // clicks are rendered into a stack chunk, then mixed per channel
} // namespace

void MetronomeClick::prepare (double streamSampleRate) noexcept
{
    sampleRate = streamSampleRate > 0.0 ? streamSampleRate : 48000.0;
    countdown = phase = 0.0;
    remaining = beatIndex = 0;
    running = false;
    beats = unit = 4;
    interval = sampleRate * 0.5;
}

void renderMetronomeClick (MetronomeClick& state, juce::AudioBuffer<float>& buffer, bool running, double tempoBpm,
                           int beatsPerBar, int unit, bool accent, bool reset) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples == 0)
        return;

    const int beats = juce::jlimit (1, 16, beatsPerBar);
    if (unit != 2 && unit != 4 && unit != 8 && unit != 16)
        unit = 4;

    if (! running)
    {
        // Clearing the flag makes the next running call restart the bar at beat 0.
        state.running = false;
        state.remaining = 0;
        return;
    }
    if (! state.running || reset || beats != state.beats || unit != state.unit)
    {
        state.countdown = 0.0;
        state.remaining = 0;
        state.beatIndex = 0;
    }
    state.running = true;
    state.beats = beats;
    state.unit = unit;

    // A non-finite host tempo would poison the countdown for good; play 120 instead.
    const double tempo = std::isfinite (tempoBpm) ? juce::jlimit (30.0, 300.0, tempoBpm) : 120.0;
    // Rescaling the countdown keeps the fraction of the beat already gone across a tempo change.
    const double interval = state.sampleRate * 60.0 / tempo * 4.0 / unit;
    // At 48 kHz, going from 120 to 60 BPM in quarters doubles the interval to 48000, so a
    // countdown of 6000 becomes 12000, still a quarter beat. The tempo clamp keeps the divisor
    // above zero.
    state.countdown *= interval / state.interval;
    state.interval = interval;

    const int clickLength = std::max ((int) std::nearbyint (state.sampleRate / 40.0), 1); // 25 ms, halves to even
    const double attackLength = std::max (std::floor (state.sampleRate * 0.001), 1.0); // 1 ms

    const int numChannels = buffer.getNumChannels();
    float clicks[chunkSize];
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - start);
        for (int i = 0; i < n; ++i)
        {
            if (state.countdown <= 0.0)
            {
                state.phase = 0.0;
                state.remaining = clickLength;
                state.frequency = accent && state.beatIndex == 0 ? 1800.0 : 1400.0;
                state.beatIndex = (state.beatIndex + 1) % beats;
                // Added, not assigned, so the fractional overshoot carries over and the beat never
                // drifts. At 44.1 kHz and 130 BPM the interval is about 20353.85; after 20354
                // samples the countdown is about -0.15, which shortens the next wait.
                state.countdown += interval;
            }
            state.countdown -= 1.0;

            if (state.remaining > 0)
            {
                const double r = state.remaining;
                const double fade = r / clickLength;
                // The cosine starts at its peak, so this ramp avoids a jump at the onset. At 48
                // kHz it rises from 1/48 on the first sample to 1 on the 48th, while the squared
                // fade falls to a quarter by mid-click.
                const double attack = std::min ((clickLength - r + 1.0) / attackLength, 1.0);
                clicks[i] = (float) (std::cos (state.phase) * attack * 0.075 * fade * fade);
                state.phase += twoPi * state.frequency / state.sampleRate;
                --state.remaining;
            }
            else
                clicks[i] = 0.0f;
        }

        for (int c = 0; c < numChannels; ++c)
        {
            float* out = buffer.getWritePointer (c, start);
            juce::FloatVectorOperations::add (out, clicks, n);
            juce::FloatVectorOperations::clip (out, out, -outputLimit, outputLimit, n);
        }
    }
}
