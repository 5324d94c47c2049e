/*
 * Feeds each sample to two fixed peaking filters in parallel, cross-fades their outputs by the
 * selector ramp and applies the level ramp. It works only with both the heavy-metal setting and
 * the amp on; otherwise the audio passes untouched and the state is kept ready for a fresh start.
 */
#include "engine/chain/TubeVoicing.h"

void TubeVoicing::prepare (double sampleRate)
{
    prepareEffectSmoother (selector, sampleRate, 1.0f);
    prepareEffectSmoother (level, sampleRate, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
    {
        makePeakBiquad (voicingA[ch], sampleRate, 120.0, 0.75, 1.5);
        makePeakBiquad (voicingB[ch], sampleRate, 900.0, 0.8, 2.0);
        voicingA[ch].clearState();
        voicingB[ch].clearState();
    }
}

void TubeVoicing::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    if (! (s.heavyMetal && s.ampOn))
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            voicingA[ch].clearState();
            voicingB[ch].clearState();
        }
        chain::snap (selector, (float) s.ampTube);
        // The level waits at unity, the gain of the bypassed signal, so switching on ramps from
        // there to the amp level.
        chain::snap (level, 1.0f);
        return;
    }

    selector.setTargetValue ((float) std::clamp (s.ampTube, 0, 1));
    // The range is 12 dB either way: 0.5 is unity and 0.75 gives +6 dB.
    level.setTargetValue (decibelGainOrSilence ((std::clamp (s.ampLevel, 0.0f, 1.0f) - 0.5f) * 24.0f));
    const int numChannels = chain::stageChannels (buffer);
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float sel = selector.getNextValue();
        const float g = level.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Both filters get the same input even when only one is heard, so their histories stay
            // current for a change of selector.
            const float t = voicingA[ch].process (x[ch][i]);
            const float w = voicingB[ch].process (x[ch][i]);
            x[ch][i] = (t + (w - t) * sel) * g;
        }
    }
}
