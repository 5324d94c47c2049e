#include "engine/RigEngine.h"

#include "engine/effects/DecibelGain.h"

#include <algorithm>

RigEngine::RigEngine()
    : chain (std::make_unique<RigChain>()),
      models (std::make_unique<ModelBank> (false)),
      board (std::make_unique<PedalBoard>())
{
}

void RigEngine::prepare (double sampleRate, int newBlockSize, const hsAudio::CabinetImpulseSources& cabinets)
{
    blockSize = newBlockSize;
    chain->prepare (sampleRate, blockSize, cabinets);
    preparePedalBoard (*board, sampleRate, blockSize);
    models->prepare (blockSize);
    transposer.prepare (sampleRate);
    transposerActive = false;
    synth.prepare (sampleRate);
}

int RigEngine::getLatencySamples() const noexcept
{
    return (int) chain->getOversampler().getLatencyInSamples();
}

void RigEngine::process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept
{
    processPiece (buffer, settings, facts, Use::live);
}

void RigEngine::processAmpSection (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept
{
    processPiece (buffer, settings, facts, Use::captureRender);
}

void RigEngine::processPostEffects (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept
{
    chain->processPostEffects (buffer, settings, facts.matchGains, facts.matchActive);
}

void RigEngine::processPiece (juce::AudioBuffer<float>& buffer, const RigSettings& s, const RigBlockFacts& facts, Use use) noexcept
{
    if (blockSize <= 0) // not prepared
        return;
    const juce::ScopedNoDenormals noDenormals; // filter, valve and reverb states decay towards denormals
    const auto run = [&] (juce::AudioBuffer<float>& piece)
    {
        transpose (piece, facts.transposeSemitones);
        if (use == Use::live)
            chain->resetOnToneChange (s);
        processAmpRoads (piece, s, facts, use);
        if (use == Use::live)
            chain->processPostEffects (piece, s, facts.matchGains, facts.matchActive);
    };

    // Every buffer of the rig is sized for the prepared block: a longer one goes in pieces.
    const int total = buffer.getNumSamples();
    if (total <= blockSize)
    {
        run (buffer);
        return;
    }
    for (int start = 0; start < total; start += blockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (blockSize, total - start));
        run (piece);
    }
}

void RigEngine::transpose (juce::AudioBuffer<float>& buffer, int semitones) noexcept
{
    if (semitones == 0)
    {
        transposerActive = false;
        return;
    }
    if (! transposerActive)
    {
        transposer.reset();
        transposerActive = true;
    }
    transposer.process (buffer, buffer.getNumSamples(), (float) std::clamp (semitones, -12, 12));
}

void RigEngine::processAmpRoads (juce::AudioBuffer<float>& buffer, const RigSettings& s, const RigBlockFacts& facts, Use use) noexcept
{
    const int tone = facts.tone;
    if (s.ampOn && s.amp == 8)
    {
        buffer.applyGain (decibelGainOrSilence (s.input));
        chain->processWah (buffer, s);
        chain->processPedals (*models, *board, buffer, s, tone);
        synth.process (buffer, buffer.getNumSamples(), facts.synth);
    }
    else if (s.ampOn && models->hasModelsFor (tone, s.amp, s.pedal))
    {
        chain->processGate (buffer, s, true);
        chain->processWah (buffer, s);
        buffer.applyGain (decibelGainOrSilence (s.input));
        chain->processPedals (*models, *board, buffer, s, tone);
        if (use == Use::live)
            chain->processLowCut (buffer, s);
        models->process (s.amp, buffer, decibelGainOrSilence ((s.drive - 0.5f) * 12.0f));
        chain->processToneStack (buffer, s);
        if (s.cabOn)
            chain->processCabinet (buffer, s);
        chain->applyGainBuffer (buffer);
    }
    else
    {
        chain->processFallbackAmp (*models, *board, buffer, s, tone);
    }
}
