/*
 * Runs one low-pass biquad per channel, redesigned from cleanLowpass on each block without
 * smoothing; while off, it passes the audio unchanged and keeps the filter states empty.
 */
#include "engine/chain/HighCut.h"

#include "engine/chain/StageConventions.h"

void HighCut::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& section : sections)
        section = {};
}

void HighCut::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    // Not-a-number counts as off, like 0.
    if (! (s.cleanLowpass > 0.0f))
    {
        for (auto& section : sections)
            section.clearState();
        return;
    }

    // The cap keeps the corner below Nyquist: at 44100 Hz a setting of 20000 becomes 19845.
    for (auto& section : sections)
        makeLowPassBiquad (section, sampleRate, std::min (0.45 * sampleRate, (double) s.cleanLowpass), 0.707);
    for (int ch = 0; ch < chain::stageChannels (buffer); ++ch)
    {
        float* x = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            x[i] = sections[ch].process (x[i]);
    }
}
