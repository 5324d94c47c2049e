/*
 * Runs one high-pass biquad per channel, its corner gliding with ampTight while heavyMetal and
 * ampOn are both set. Otherwise the audio passes unchanged and states and corner return to rest,
 * so the next switch-on glides up from 30 Hz.
 */
#include "engine/chain/LowCut.h"

namespace
{
constexpr float restFrequency = 30.0f;
}

void LowCut::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    prepareEffectSmoother (frequency, sampleRate, restFrequency);
    for (auto& section : sections)
    {
        makeHighPassBiquad (section, sampleRate, restFrequency, 0.707);
        section.clearState();
    }
}

void LowCut::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    if (! (s.heavyMetal && s.ampOn))
    {
        for (auto& section : sections)
            section.clearState();
        chain::snap (frequency, restFrequency);
        return;
    }

    // 0 gives 30 Hz, 0.5 gives 115 Hz and 1 gives 200 Hz.
    frequency.setTargetValue (std::clamp (s.ampTight, 0.0f, 1.0f) * 170.0f + restFrequency);
    const int numChannels = chain::stageChannels (buffer);
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Advanced on each sample, though used on one in 32, so the ramp keeps its length.
        const float f = frequency.getNextValue();
        if (i % chain::redesignInterval == 0)
            for (auto& section : sections)
                makeHighPassBiquad (section, sampleRate, std::min (0.2 * sampleRate, (double) f), 0.707);
        for (int ch = 0; ch < numChannels; ++ch)
            x[ch][i] = sections[ch].process (x[ch][i]);
    }
}
