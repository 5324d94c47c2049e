/*
 * Sends the audio through the plain mix, the microphone convolver or both, and blends them by
 * studioFade, where 0 is the mix alone and 1 the studio alone. Each block first decides whether
 * the studio is usable, which needs its mode on, a loaded set and a bank inside that set. The
 * convolver rests while the mix plays alone, whereas the mix is fed in both cases. prepare has to
 * run first, as it sizes studioBuffer.
 */
#include "engine/chain/CabinetStage.h"

void CabinetStage::prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources)
{
    convolver.setGridSets (hsAudio::getMicGridSet (sampleRate, sources), nullptr);
    convolver.setSampleRate (sampleRate);
    convolver.reset();

    if (studioBuffer.getNumChannels() != 2 || studioBuffer.getNumSamples() != blockSize)
        studioBuffer.setSize (2, blockSize);
    // 768 samples at 48000 Hz.
    studioFade.reset (std::max (0, (int) std::floor (0.016 * sampleRate)));
    chain::snap (studioFade, 0.0f);
    studioActive = false;

    mix.prepare (sampleRate, blockSize, sources);
}

void CabinetStage::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    hsAudio::MicStudioSettings fields { s.cabMicMode, s.cabMicSource, s.cabMicBank, s.micA, s.micB };
    // The built-in grid follows the chosen cabinet.
    if (! fields.cabMicSource)
        fields.bank = std::clamp (s.cab, 0, hsAudio::numCabinets - 1);

    const auto& set = fields.cabMicSource ? convolver.getReferenceSet() : convolver.getBuiltInSet();
    const bool usable = fields.cabMicMode && set != nullptr && fields.bank >= 0 && fields.bank < (int) set->cabinets.size();
    if (usable)
    {
        // Only on the block that enters the studio: the convolver got no audio while the mix
        // played alone, so its history would be stale.
        if (! studioActive)
            convolver.reset();
        studioActive = true;
        studioFade.setTargetValue (1.0f);
    }
    else
    {
        studioActive = false;
    }

    if (! usable && studioFade.getCurrentValue() <= 0.0f)
    {
        mix.process (buffer, s.cab);
        return;
    }

    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), studioBuffer.getNumSamples());
    jassert (buffer.getNumSamples() <= studioBuffer.getNumSamples());
    juce::AudioBuffer<float> studio (studioBuffer.getArrayOfWritePointers(), numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        studio.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    // Once the studio has faded in fully the plain mix is not heard: it only keeps its history.
    if (usable && studioFade.getCurrentValue() >= 1.0f && ! studioFade.isSmoothing())
    {
        // Comes before the copy below, while buffer still holds the input the mix needs for its
        // history.
        mix.listen (buffer, s.cab);
        convolver.process (studio, fields);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, studio, ch, 0, numSamples);
        return;
    }
    convolver.process (studio, fields);
    // Overwrites buffer in place, which is why the studio took its own copy of the input earlier.
    mix.process (buffer, s.cab);
    // The studio fades out once the mix plays again: while it warms up there is nothing to fade to.
    if (! usable && mix.isReady())
        studioFade.setTargetValue (0.0f);

    float* const* out = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        const float fade = studioFade.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            out[ch][i] += (studio.getReadPointer (ch)[i] - out[ch][i]) * fade;
    }
}
