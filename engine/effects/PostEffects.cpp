/*
 * Runs the stages one after another on the same two channels, so each stage reads what the one
 * before it wrote. The settings and the match table are handed on with each piece, and the stages
 * ramp towards them on their own. prepare() has to come first, because until then process() leaves
 * the audio untouched.
 */
#include "engine/effects/PostEffects.h"

#include <algorithm>
#include <cmath>

PostEffects::PostEffects()
    : toneEq (EqualiserBands::toneBandHz, EqualiserBands::toneBandCount, EqualiserBands::toneBandQ),
      graphicEq (EqualiserBands::graphicBandHz, EqualiserBands::graphicBandCount, EqualiserBands::graphicBandQ)
{
}

void PostEffects::prepare (double sampleRate, int newMaxBlockSize)
{
    maxBlockSize = newMaxBlockSize;
    matchEq.prepare (sampleRate);
    chorus.prepare (sampleRate);
    doubler.prepare (sampleRate);
    delay.prepare (sampleRate);
    // The reverb alone needs the block size, as it builds its wet signal in a separate buffer.
    reverb.prepare (sampleRate, maxBlockSize);
    toneEq.prepare (sampleRate);
    graphicEq.prepare (sampleRate);
    output.prepare (sampleRate);
}

void PostEffects::resetOnToneChange (const RigSettings& settings) noexcept
{
    // The match equaliser is not part of the reset, so its gains go on gliding across a tone
    // change.
    chorus.reset();
    doubler.reset();
    delay.reset();
    reverb.reset();
    toneEq.reset (settings.eq);
    graphicEq.reset (settings.gEq);
    output.reset (settings);
}

void PostEffects::process (float* left, float* right, int numSamples, const RigSettings& settings,
                           const MatchEqTable& matchTable, bool matchActive) noexcept
{
    jassert (maxBlockSize > 0 && numSamples <= maxBlockSize);
    // The assertion vanishes in release builds, and a piece size of 0 would keep the loop below
    // from ever advancing.
    if (maxBlockSize <= 0)
        return;
    const juce::ScopedNoDenormals noDenormals; // feedback and reverb tails decay towards denormals

    // An oversized block is run in prepared-size pieces rather than left unclipped.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        // With a prepared size of 512, a block of 1200 runs as 512, 512 and 176.
        const int n = std::min (maxBlockSize, numSamples - start);
        // The qualifier promises the compiler that the channels do not overlap, so callers must
        // pass two separate buffers.
        float* __restrict l = left + start;
        float* __restrict r = right + start;

        // A non-finite sample would stay in the filter, echo and reverb states for good and
        // silence everything after it, so it enters as 0.
        for (int i = 0; i < n; ++i)
        {
            l[i] = std::isfinite (l[i]) ? l[i] : 0.0f;
            r[i] = std::isfinite (r[i]) ? r[i] : 0.0f;
        }

        matchEq.process (l, r, n, matchTable, settings, matchActive);
        chorus.process (l, r, n, settings);
        doubler.process (l, r, n, settings);
        delay.process (l, r, n, settings);
        reverb.process (l, r, n, settings);

        // The sum is an average, so 0.6 and 0.2 both become 0.4 and equal channels keep their
        // level. It comes after the stereo effects so that their width is folded in too.
        if (settings.mode == 0)
            for (int i = 0; i < n; ++i)
                l[i] = r[i] = (l[i] + r[i]) * 0.5f;

        toneEq.process (l, r, n, settings.eq);
        graphicEq.process (l, r, n, settings.gEq);
        output.process (l, r, n, settings);
    }
}

void PostEffects::process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const MatchEqTable& matchTable,
                           bool matchActive) noexcept
{
    jassert (buffer.getNumChannels() >= 2);
    // A buffer with fewer than two channels is left as it is, and channels past the second are
    // never touched.
    if (buffer.getNumChannels() < 2)
        return;
    process (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples(), settings, matchTable,
             matchActive);
}
