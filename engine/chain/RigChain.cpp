/*
 * Sets up the stages of the chain and passes blocks on to the gate and the tone stages. prepare
 * hands every stage the same sample rate and leaves a reset pending, and a change of the fitted
 * tone raises that flag again while the chain is running.
 */
#include "engine/chain/RigChain.h"

RigChain::RigChain()
    : oversampler (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true)
{
}

void RigChain::prepare (double newSampleRate, int newBlockSize, const hsAudio::CabinetImpulseSources& cabinets)
{
    // Tone 0 therefore counts as already current after preparation, while any other tone triggers
    // the reset on its first call.
    lastDiFitTone = 0;
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    legacyPedal.prepare (sampleRate, blockSize);

    oversampler.reset();
    oversampler.initProcessing ((size_t) blockSize);

    cabinet.prepare (sampleRate, blockSize, cabinets);
    if (ampPathDry.getNumChannels() != 2 || ampPathDry.getNumSamples() != blockSize)
        ampPathDry.setSize (2, blockSize);

    highCut.prepare (sampleRate);
    lowCut.prepare (sampleRate);
    tubeVoicing.prepare (sampleRate);

    prepareEffectSmoother (inputGain, sampleRate, 1.0f);
    prepareEffectSmoother (cabinetOnMix, sampleRate, 1.0f);
    wah.prepare (sampleRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        makeHighPassBiquad (inputHighPass[ch], sampleRate, 30.0, 0.707);
        makeHighPassBiquad (postAmpHighPass[ch], sampleRate, 25.0, 0.707);
        inputHighPass[ch].clearState();
        postAmpHighPass[ch].clearState();
    }
    // The valve section takes its ratio from the oversampler, so both agree on the inner rate: 48
    // kHz becomes 192 kHz.
    valveAmp.prepare (sampleRate, blockSize, (int) oversampler.getOversamplingFactor());

    toneStack.prepare (sampleRate);
    resetPending = true;

    gate.prepare (sampleRate, blockSize);
    // Starts without a fade; the reverb mix snaps on its first block.
    postEffects.prepare (sampleRate, blockSize);
}

void RigChain::resetOnToneChange (const RigSettings& s) noexcept
{
    if (s.diFitTone == lastDiFitTone)
        return;
    lastDiFitTone = s.diFitTone;
    resetPending = true;
    toneStack.invalidate();
    // Clears the effect tails, snaps the equalisers and output gain, starts the fade-in.
    postEffects.resetOnToneChange (s);
}

void RigChain::processGate (juce::AudioBuffer<float>& buffer, const RigSettings& settings, bool highPass) noexcept
{
    // The array holds one filter per channel and its state lives here, between blocks. With a null
    // pointer the gate still replaces non-finite samples but filters nothing.
    gate.process (buffer, settings, highPass ? inputHighPass : nullptr);
}

void RigChain::processToneStack (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept
{
    toneStack.process (buffer, settings);
    tubeVoicing.process (buffer, settings);
}
