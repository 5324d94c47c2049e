#include "engine/RigEngine.h"

#include "engine/effects/DecibelGain.h"

#include <algorithm>
#include <cmath>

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
    models->prepare (sampleRate, blockSize);
    transposer.prepare (sampleRate);
    transposerActive = false;
    synth.prepare (sampleRate);
    switchFade.prepare (sampleRate);
    playedSincePrepare = false;
    warmed = 0.0f;
}

// The main roads' delay: the circuit path's oversampler, or the neural amp's rate bridge
// when the stream does not run at the models' rate. A drive pedal's model on the way adds
// its own bridge, which a host's one figure cannot follow road by road.
int RigEngine::getLatencySamples() const noexcept
{
    return std::max ((int) chain->getOversampler().getLatencyInSamples(), models->getLatencySamples());
}

void RigEngine::process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept
{
    processPieces (buffer, settings, facts, true);
}

void RigEngine::processCapture (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept
{
    processPieces (buffer, settings, facts, false);
}

// A view of samples [start, start + length) of the buffer's channels.
static juce::AudioBuffer<float> samplesOf (juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    return { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length };
}

void RigEngine::processPieces (juce::AudioBuffer<float>& buffer, const RigSettings& s, const RigBlockFacts& facts, bool live) noexcept
{
    if (blockSize <= 0) // not prepared
        return;
    const juce::ScopedNoDenormals noDenormals; // filter, valve and reverb states decay towards denormals
    const auto run = [&] (juce::AudioBuffer<float>& piece)
    {
        replaceNonFinite (piece);
        transpose (piece, facts.transposeSemitones);
        if (live)
            chain->resetOnToneChange (s);
        processVoices (piece, s, facts, live);
        if (live)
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
        auto piece = samplesOf (buffer, start, std::min (blockSize, total - start));
        run (piece);
    }
}

// Not every road starts with a stage that cleans its input (the synth road has no gate),
// and a non-finite sample would stay in the transposer's and the filters' states for good.
void RigEngine::replaceNonFinite (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared())
        return;
    for (int ch = 0; ch < std::min (buffer.getNumChannels(), 2); ++ch)
    {
        const float* x = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (x[i]))
                buffer.setSample (ch, i, 0.0f);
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

RigEngine::Road RigEngine::roadFor (const RigSettings& s, int tone) const noexcept
{
    if (s.ampOn && s.amp == 8)
        return Road::synth;
    if (s.ampOn && models->hasModelsFor (tone, s.amp, s.pedal))
        return Road::neural;
    return ! s.ampOn && s.cleanGain > 0.0f ? Road::clean : Road::circuit;
}

RigEngine::Voice RigEngine::voiceFor (const RigSettings& s, const RigBlockFacts& facts) const noexcept
{
    const Road road = roadFor (s, facts.tone);
    return { road, road == Road::synth || road == Road::neural ? s.amp : -1, facts.tone };
}

void RigEngine::processVoices (juce::AudioBuffer<float>& buffer, const RigSettings& s, const RigBlockFacts& facts, bool live) noexcept
{
    const Voice wanted = voiceFor (s, facts);
    if (! playedSincePrepare || wanted == playingVoice)
    {
        playedSincePrepare = true;
        playingVoice = wanted;
        playingSettings = s;
        playingFacts = facts;
        processAmpRoads (buffer, s, facts, live);
        if (switchFade.isFadingIn())
            switchFade.apply (buffer, +1);
        return;
    }

    // The first time the change is seen, the playing voice keeps the settings it had.
    const int numSamples = buffer.getNumSamples();
    const int toSilence = switchFade.samplesToSilence();
    const int fadeOut = std::min (numSamples, toSilence);
    if (fadeOut > 0)
    {
        auto head = samplesOf (buffer, 0, fadeOut);
        processAmpRoads (head, playingSettings, playingFacts, live);
        switchFade.apply (head, -1);
    }
    if (switchFade.samplesToSilence() > 0)
    {
        warmIncoming (wanted, s, toSilence, numSamples);
        return; // still fading out at the block's end
    }

    playingVoice = wanted;
    warmed = 0.0f;
    if (fadeOut < numSamples)
    {
        auto rest = samplesOf (buffer, fadeOut, numSamples - fadeOut);
        processAmpRoads (rest, s, facts, live);
        switchFade.apply (rest, +1);
    }
}

// The share is spread evenly over the fading blocks before the one the fade ends in, as
// though the blocks to come were as long as this one.
void RigEngine::warmIncoming (const Voice& wanted, const RigSettings& s, int toSilence, int numSamples) noexcept
{
    if (wanted.road != Road::neural)
        return;
    if (! (wanted == warmingVoice))
    {
        warmingVoice = wanted;
        warmed = 0.0f;
    }
    const int blocksLeft = std::max (1, (toSilence + numSamples - 1) / numSamples - 1);
    const float to = warmed + (1.0f - warmed) / (float) blocksLeft;
    models->warmAmp (s.amp, warmed, to);
    warmed = to;
}

void RigEngine::processAmpRoads (juce::AudioBuffer<float>& buffer, const RigSettings& s, const RigBlockFacts& facts, bool live) noexcept
{
    const int tone = facts.tone;
    switch (roadFor (s, tone))
    {
        case Road::synth:
            buffer.applyGain (decibelGainOrSilence (s.input));
            chain->processWah (buffer, s);
            chain->processPedals (*models, *board, buffer, s, tone);
            synth.process (buffer, buffer.getNumSamples(), facts.synth);
            break;
        case Road::neural:
            chain->processGate (buffer, s, true);
            chain->processWah (buffer, s);
            buffer.applyGain (decibelGainOrSilence (s.input));
            chain->processPedals (*models, *board, buffer, s, tone);
            if (live) // the capture render leaves the heavy-metal low cut out
                chain->processLowCut (buffer, s);
            models->process (s.amp, buffer, decibelGainOrSilence ((s.drive - 0.5f) * 12.0f));
            chain->processToneStack (buffer, s);
            if (s.cabOn)
                chain->processCabinet (buffer, s);
            chain->applyGainBuffer (buffer);
            break;
        case Road::clean:
        case Road::circuit:
            chain->processFallbackAmp (*models, *board, buffer, s, tone);
            break;
    }
}
