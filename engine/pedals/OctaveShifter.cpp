/*
 * Builds an octave-up and an octave-down copy of the input and sums them with the dry signal still
 * in the caller's buffer. The shifters work in place on two private buffers, so the dry samples
 * survive until the final mix. Three smoothers hold the levels, and the mix has a fast path for
 * when none of them is moving.
 */
#include "engine/pedals/OctaveShifter.h"

#include <algorithm>
#include <cmath>

void OctaveShifter::prepare (double sampleRate, int blockSize)
{
    upShifter.prepare (sampleRate);
    downShifter.prepare (sampleRate);
    upBuffer.setSize (2, blockSize);
    downBuffer.setSize (2, blockSize);
    const int ramp = (int) std::floor (0.02 * sampleRate);
    for (auto* s : { &upLevel, &downLevel, &dryLevel })
        s->reset (ramp);
    // Playback starts as dry signal only, so the first block after prepare ramps from there to the
    // knob settings.
    upLevel.setCurrentAndTargetValue (0.0f);
    downLevel.setCurrentAndTargetValue (0.0f);
    dryLevel.setCurrentAndTargetValue (1.0f);
}

void OctaveShifter::reset() noexcept
{
    upShifter.reset();
    downShifter.reset();
}

void OctaveShifter::process (juce::AudioBuffer<float>& buffer, float up, float down, float dry) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0 || numSamples == 0)
        return;

    // Only a block longer than the prepared size reallocates; a shorter one reuses the storage.
    for (auto* work : { &upBuffer, &downBuffer })
    {
        if (work->getNumChannels() != numChannels || work->getNumSamples() != numSamples)
            work->setSize (numChannels, numSamples, false, false, true);
        // Each shifter overwrites its input, so both need their own copy taken before the mix
        // changes the buffer.
        for (int c = 0; c < numChannels; ++c)
            work->copyFrom (c, 0, buffer, c, 0, numSamples);
    }
    // Both shifters run even at zero level, which keeps their histories current for when a level
    // is turned up.
    upShifter.process (upBuffer, numSamples, 12.0f);
    downShifter.process (downBuffer, numSamples, -12.0f);

    // The limits apply to each level, not to the sum: with all three at 1, the output can reach
    // three times the input peak.
    upLevel.setTargetValue (juce::jlimit (0.0f, 1.0f, up));
    downLevel.setTargetValue (juce::jlimit (0.0f, 1.0f, down));
    dryLevel.setTargetValue (juce::jlimit (0.0f, 1.0f, dry));

    float* out[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    const float* upIn[2] = { upBuffer.getReadPointer (0), numChannels > 1 ? upBuffer.getReadPointer (1) : nullptr };
    const float* downIn[2] = { downBuffer.getReadPointer (0), numChannels > 1 ? downBuffer.getReadPointer (1) : nullptr };

    // With settled levels the gains are constants for the block, so each channel can run in its
    // own simple loop without stepping the smoothers.
    if (! upLevel.isSmoothing() && ! downLevel.isSmoothing() && ! dryLevel.isSmoothing())
    {
        const float u = upLevel.getCurrentValue(), d = downLevel.getCurrentValue(), w = dryLevel.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
        {
            float* __restrict y = out[c];
            const float* __restrict a = upIn[c];
            const float* __restrict b = downIn[c];
            for (int i = 0; i < numSamples; ++i)
                y[i] = u * a[i] + w * y[i] + d * b[i];
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // All three ramps step once per sample, outside the channel loop, so left and right get
        // identical levels.
        const float u = upLevel.getNextValue(), d = downLevel.getNextValue(), w = dryLevel.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            out[c][i] = u * upIn[c][i] + w * out[c][i] + d * downIn[c][i];
    }
}
