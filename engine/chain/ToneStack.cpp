/*
 * Runs each channel through five peaking filters in series and scales the result by a smoothed
 * master gain. process compares the current knobs with those of the last design and redesigns
 * before touching audio if they differ or if the design was invalidated.
 */
#include "engine/chain/ToneStack.h"

void ToneStack::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    designed = false;
    prepareEffectSmoother (level, sampleRate, 1.0f);
    // A new preparation starts from silence, like the chain's other filters: a history
    // spoilt before it (a non-finite sample) must not outlive it.
    for (auto& channel : sections)
        for (auto& section : channel)
            section.clearState();
}

void ToneStack::design (const Knobs& k) noexcept
{
    struct Band
    {
        double frequency, q;
        float knob;
    };
    const Band bands[numBands] = { { 90.0, 0.7, k.resonance }, { 150.0, 0.75, k.bass }, { 700.0, 1.0, k.middle },
                                   { 2600.0, 0.8, k.treble }, { 5200.0, 0.7, k.presence } };
    for (auto& channel : sections)
        for (int b = 0; b < numBands; ++b)
            makePeakBiquad (channel[b], sampleRate, bands[b].frequency, bands[b].q, (bands[b].knob - 0.5) * 12.0);
    designedFor = k;
    designed = true;
}

void ToneStack::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    // The values fill the struct in its declaration order. All are floats, so a swapped pair would
    // still compile and drive the wrong bands.
    const Knobs knobs { s.bass, s.middle, s.treble, s.presence, s.resonance };
    if (! designed || ! (knobs == designedFor))
        design (knobs);

    // Master at 0.5 is unity gain and at 1 is +6 dB, about twice the amplitude. The change is
    // ramped, unlike the band gains.
    level.setTargetValue (decibelGainOrSilence ((s.master - 0.5f) * 12.0f));
    const int numChannels = chain::stageChannels (buffer);
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Taken once per sample frame, so both channels share one gain and the ramp keeps its
        // length in stereo.
        const float g = level.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            double v = x[ch][i];
            for (auto& section : sections[ch])
                v = section.process (v);
            x[ch][i] = g * (float) v;
        }
    }
}
