/*
 * Sweeps one peaking filter per channel with the smoothed pedal position and mixes it with the dry
 * signal. Position and mix ramp per sample, while the filters are redesigned only at intervals.
 */
#include "engine/chain/WahStage.h"

#include <cmath>

void WahStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    prepareEffectSmoother (position, sampleRate, 0.5f);
    prepareEffectSmoother (mix, sampleRate, 0.0f);
    for (auto& section : sections)
        section.clearState();
}

void WahStage::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    position.setTargetValue (std::clamp (s.wahPosition, 0.0f, 1.0f));
    // The condition covers the whole "or": the wah's own switch or pedal 3, when pedals are on,
    // brings it in.
    mix.setTargetValue (s.wahOn || (s.pedalOn && s.pedal == 3) ? 1.0f : 0.0f);

    const int numChannels = chain::stageChannels (buffer);
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float p = position.getNextValue();
        const float m = mix.getNextValue();
        if (i % chain::redesignInterval == 0)
        {
            // The sweep is geometric, so equal pedal travel gives equal musical intervals: the
            // middle position lands near 877 Hz, not halfway at 1275 Hz.
            const double frequency = 350.0 * std::pow (2200.0 / 350.0, (double) p);
            for (auto& section : sections)
                makePeakBiquad (section, sampleRate, frequency, 1.35, 17.0);
        }
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float dry = x[ch][i];
            x[ch][i] = dry + (sections[ch].process (dry) - dry) * m;
        }
    }
}
