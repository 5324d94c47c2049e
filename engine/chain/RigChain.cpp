#include "engine/chain/RigChain.h"

RigChain::RigChain()
    : oversampler (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true)
{
}

void RigChain::prepare (double newSampleRate, int blockSize, const hsAudio::CabinetImpulseSources& cabinets)
{
    lastDiFitTone = 0;
    fadeCounter = 0;
    octave.prepare (newSampleRate, blockSize);
    sampleRate = newSampleRate;

    oversampler.reset();
    oversampler.initProcessing ((size_t) blockSize);

    cabinet.prepare (sampleRate, blockSize, cabinets);
    if (ampPathDry.getNumChannels() != 2 || ampPathDry.getNumSamples() != blockSize)
        ampPathDry.setSize (2, blockSize);

    highCut.prepare (sampleRate);
    lowCut.prepare (sampleRate);
    tubeVoicing.prepare (sampleRate);

    chain::prepareSmoother (inputGain, sampleRate, 1.0f);
    chain::prepareSmoother (drive, sampleRate, 0.65f);
    chain::prepareSmoother (ampOnMix, sampleRate, 1.0f);
    chain::prepareSmoother (cabinetOnMix, sampleRate, 1.0f);
    wah.prepare (sampleRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        makeHighPassBiquad (inputHighPass[ch], sampleRate, 30.0, 0.707);
        makeHighPassBiquad (postAmpHighPass[ch], sampleRate, 25.0, 0.707);
        inputHighPass[ch].clearState();
        postAmpHighPass[ch].clearState();
        valvePreamps[ch].prepare (4.0 * sampleRate);
    }

    for (auto& weight : ampVariantWeights)
        chain::prepareSmoother (weight, sampleRate, weight.getTargetValue());
    chain::prepareSmoother (master, sampleRate, master.getTargetValue());
    toneStack.prepare (sampleRate);
    resetPending = true;

    gate.prepare (sampleRate, blockSize);
}

void RigChain::resetOnToneChange (const RigSettings& s)
{
    if (s.diFitTone == lastDiFitTone)
        return;
    lastDiFitTone = s.diFitTone;
    resetPending = true;
    reverbSnap = true;
    toneStack.invalidate();
    fadeCounter = (int) (0.12 * sampleRate);
}

void RigChain::processGate (juce::AudioBuffer<float>& buffer, const RigSettings& settings, bool highPass) noexcept
{
    gate.process (buffer, settings, highPass ? inputHighPass : nullptr);
}

void RigChain::processToneStack (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept
{
    toneStack.process (buffer, settings);
    tubeVoicing.process (buffer, settings);
}
