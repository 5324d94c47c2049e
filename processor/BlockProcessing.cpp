/*
 * Runs the audio thread's work on a host block. A usable prepare must come first: it sizes the
 * buffers while the analysis thread is stopped, and until then blocks are cleared. A block takes
 * one snapshot of the settings, settles the learn state against it, then goes through in pieces of
 * at most the prepared size: routed input, capture and input ring, engine, looper, metronome,
 * guarded output. The learn state is shared with other threads and moves by compare-and-swap; the
 * plain capture fields travel with it.
 */
#include "processor/AmpModelRules.h"
#include "processor/HarmosineProcessor.h"

#include <cmath>

namespace
{
bool changed (double a, double b) noexcept
{
    // The tolerance is absolute, so rounding noise in a recomputed signature does not count as a
    // control change.
    return std::abs (a - b) > 1e-8;
}

// The last word before the device: the looper and the metronome mix in after the rig's
// own clip, so the output is held within full scale here.
void copyGuarded (const float* source, float* destination, int numSamples, float& peak) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The finite test comes first because the clamp would let NaN through. A sample of 1.3
        // becomes 0.98, while infinity becomes 0. The peak is taken from the held value, so the
        // output meter cannot read above 0.98.
        const float x = std::isfinite (source[i]) ? juce::jlimit (-0.98f, 0.98f, source[i]) : 0.0f;
        destination[i] = x;
        peak = std::max (peak, std::abs (x));
    }
}
} // namespace

bool HarmosineProcessor::isUsableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate >= 8000.0 && rate <= 768000.0;
}

void HarmosineProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // A rate the rig cannot run at (the resamplers hang on 0, buffer sizes overflow on NaN)
    // leaves the processor silent until a usable prepare.
    rigPrepared = false;
    if (! isUsableSampleRate (newSampleRate))
    {
        setStatusText ("The audio device runs at " + juce::String (newSampleRate) + " Hz, which Vevudurur cannot play at: "
                       "choose a sample rate from 8 kHz to 768 kHz in the audio settings.");
        // Leaving here keeps the previous rate, the buffers and the running analysis thread as
        // they were; processBlock plays silence because rigPrepared is already false.
        return;
    }

    metronome.prepare (newSampleRate);
    metronomeResetRequested.exchange (false);
    levelsValid.exchange (false);

    // The wait has no time limit: the analysis thread works with the rate and buffers replaced
    // below, so it must have ended before they change. It is started again as the last step.
    stopThread (-1);

    sampleRate = newSampleRate;
    // A host that announces 16 samples gets 32. Larger blocks than announced are still accepted,
    // since processBlock cuts them into pieces of this size.
    blockSize = std::max (maximumBlockSize, 32);

    workBuffer.setSize (2, blockSize);
    captureBuffer.setSize (2, 1 + (int) std::floor (60.0 * sampleRate));
    captureBuffer.clear();

    learnState.exchange (0);
    learnProgress.exchange (0.0f);
    capturedSamples.exchange (0);
    cachedPerformanceAvailable.exchange (false);
    matchValid.exchange (false);

    engine->prepare (sampleRate, blockSize);

    RigSettings settings;
    captureRigSettings (settings);
    // Sets the baseline the first block compares its own signature with.
    currentSignature = toneControlsSignature (settings);

    setLatencySamples (engine->getLatencySamples());

    looper.prepare (sampleRate);

    // Set after the buffers, engine and looper are ready, because processBlock takes this flag as
    // leave to use them.
    rigPrepared = true;
    startThread();
}

void HarmosineProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (! rigPrepared)
    {
        buffer.clear();
        inputPeak.exchange (0.0f);
        outputPeak.exchange (0.0f);
        return;
    }
    if (inputMuted.load() && ! buffer.hasBeenCleared())
        buffer.clear();

    juce::ScopedNoDenormals noDenormals;

    // Zero stands for no usable tempo: no play head, no position, or a tempo that is missing, not
    // finite or not positive.
    float tempo = 0.0f;
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
                tempo = (float) *bpm;
    hostBpm.exchange (tempo);

    // Mode and tone are read once: the whole block plays one of each.
    const bool songMode = ! ampMode.load();
    const int tone = juce::jlimit (0, toneCount - 1, currentTone.load());
    // Shared by the block's own settings and the cached performance below, so both get the same
    // overrides. They must follow captureRigSettings, and the signature is computed from the
    // result, including the forced mode.
    const auto snapshot = [&] (RigSettings& s, int toneIndex)
    {
        captureRigSettings (s, songMode, toneIndex);
        s.hostBpm = tempo;
        if (getTotalNumOutputChannels() == 1)
            s.mode = 0;
        s.heavyMetal = isHeavyMetalVoice (! songMode, s.amp, ampVoice.load());
    };
    commandWrites.beforeSnapshot();
    RigSettings settings;
    snapshot (settings, tone);

    const double signature = toneControlsSignature (settings);
    if (changed (signature, currentSignature))
    {
        // The counter step also ends a running capture: the check further down finds it different
        // from captureCounter and moves the learn state back to idle.
        currentSignature = signature;
        matchValid.exchange (false);
        levelsValid.exchange (false);
        ++calibrationCounter;
        // A command reports its own outcome; the notice is for the player's own changes.
        if (! commandWrites.ownWrites())
            controlsChangedNotice.exchange (true);
    }

    // The exchange stands first so that the request is used up even when another condition refuses
    // it; otherwise it would take effect at some later, unexpected moment.
    if (applyCachedRequested.exchange (false) && songMode && cachedPerformanceAvailable.load() && learnState.load() == 0)
    {
        // The tone selection may have finished writing after this block's snapshot: the
        // cached performance is rendered with the rig as it stands now.
        const int chosenTone = juce::jlimit (0, toneCount - 1, currentTone.load());
        snapshot (cachedPerformanceSettings, chosenTone);
        // Taking the new signature as current keeps the next block from seeing this tone change as
        // another change and stepping the counter again.
        currentSignature = toneControlsSignature (cachedPerformanceSettings);
        captureTone = chosenTone;
        captureCounter = calibrationCounter.load();
        cancelLearningRequested.exchange (false);
        // Must stay last: the swap hands the settings, tone and counter written above to the
        // analysis thread, which may pick them up as soon as the state reads 5.
        moveLearnState (0, 5);
    }

    const int numSamples = buffer.getNumSamples();
    const int numInputs = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    float peak = 0.0f;
    // Measured before routing, over the whole host block and the available input channels, so it
    // also covers channels the source setting leaves out.
    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < numInputs; ++channel)
            peak = std::max (peak, buffer.getMagnitude (channel, 0, numSamples));
    inputPeak.exchange (peak);

    // The message thread may cancel an arm at any moment: whichever swap comes first wins.
    if (moveLearnState (1, 2))
    {
        // The capture position is the audio thread's alone: every capture starts it here.
        capturePosition = 0;
        capturedSamples.exchange (0);
        inputClipped = false;
        // The first quarter second is dropped from the capture, 12000 samples at 48 kHz.
        capturePreRoll = (int) std::floor (sampleRate * 0.25);
        captureCapacity = captureBuffer.getNumSamples();
        stopCaptureRequested.exchange (false);
        captureStability.exchange (0.0f);
        // The capture belongs to the controls of the block that starts it; a later block with
        // another signature ends it.
        captureSignature = signature;
        cachedPerformanceSettings = settings;
        captureTone = tone;
        captureCounter = calibrationCounter.load();
        learnProgress.exchange (0.0f);
        cachedPerformanceAvailable.exchange (false);
        matchValid.exchange (false);
    }
    // The swap is the last condition, so the progress is reset only when this thread really ended
    // the capture.
    if (learnState.load() == 2
        && (cancelLearningRequested.load() || changed (signature, captureSignature) || calibrationCounter.load() != captureCounter)
        && moveLearnState (2, 0))
    {
        learnProgress.exchange (0.0f);
    }
    if (learnState.load() == 2 && peak >= 0.999f)
        inputClipped = true;

    const RigBlockFacts facts = captureBlockFacts (songMode, tone);

    float outputPeakSoFar = 0.0f;
    // With a prepared size of 512, a host block of 1200 samples runs as 512, 512 and 176.
    for (int offset = 0; offset < numSamples; offset += blockSize)
        processSubBlock (buffer, offset, std::min (numSamples - offset, blockSize), settings, facts, outputPeakSoFar);
    outputPeak.exchange (outputPeakSoFar);
}

void HarmosineProcessor::processSubBlock (juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                          const RigSettings& settings, const RigBlockFacts& facts, float& outputPeakSoFar)
{
    // The final true avoids reallocation: a shorter piece reuses the storage sized in
    // prepareToPlay, so the audio thread does not allocate here.
    workBuffer.setSize (2, numSamples, false, false, true);
    routeInput (buffer, offset, numSamples, settings.source);

    // The capture and the ring need the dry input, and the engine then works in place on the same
    // buffer, so both must come before it.
    if (learnState.load() == 2)
        captureForLearning (numSamples);
    writeInputRing (numSamples);
    engine->process (workBuffer, settings, facts);

    // The looper runs before the metronome so that the click is not recorded into the loop.
    processLooper (workBuffer, numSamples);
    processMetronome (workBuffer);

    const bool workClear = workBuffer.hasBeenCleared();
    const int numOutputs = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        // Outputs beyond the work buffer's two channels get silence rather than a copy.
        if (workClear || channel >= workBuffer.getNumChannels())
            juce::FloatVectorOperations::clear (buffer.getWritePointer (channel, offset), numSamples);
        else
            copyGuarded (workBuffer.getReadPointer (channel), buffer.getWritePointer (channel, offset), numSamples,
                         outputPeakSoFar);
    }
}

void HarmosineProcessor::routeInput (const juce::AudioBuffer<float>& buffer, int offset, int numSamples, int source)
{
    const int numInputs = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    // With no input channel at all there is nothing to route: play silence, not channel -1.
    if (buffer.hasBeenCleared() || numInputs <= 0)
    {
        workBuffer.clear();
        return;
    }
    for (int channel = 0; channel < 2; ++channel)
    {
        // Source 2 keeps the channels apart; another value feeds that one input to both sides. The
        // clamp lets source 1 or 2 work on a mono input, where both sides get channel 0.
        const int wanted = source == 2 ? channel : source;
        const int input = juce::jlimit (0, numInputs - 1, wanted);
        workBuffer.copyFrom (channel, 0, buffer, input, offset, numSamples);
    }
}

void HarmosineProcessor::captureForLearning (int numSamples)
{
    // With 200 pre-roll samples left and a piece of 512, the first 200 are skipped and the other
    // 312 stored. A full buffer makes n zero or less and nothing is copied.
    const int skip = std::min (numSamples, capturePreRoll);
    capturePreRoll -= skip;
    const int n = std::min (captureCapacity - capturePosition, numSamples - skip);
    if (n > 0)
    {
        for (int channel = 0; channel < 2; ++channel)
            captureBuffer.copyFrom (channel, capturePosition, workBuffer, channel, skip, n);
        capturePosition += n;
        // Published after the copy, so a reader that sees this count finds that many samples
        // written.
        capturedSamples.exchange (capturePosition);
    }
    if (capturePosition >= captureCapacity || stopCaptureRequested.load())
        moveLearnState (2, 3);
}

void HarmosineProcessor::writeInputRing (int numSamples)
{
    const float* input = workBuffer.getReadPointer (0);
    // Relaxed is enough here, since this thread is the one that writes the position.
    int position = inputRingWritePos.load (std::memory_order_relaxed);
    for (int i = 0; i < numSamples; ++i)
    {
        inputRing[(size_t) position].store (input[i], std::memory_order_relaxed);
        position = (position + 1) % inputRingSize;
    }
    // Publishes the samples with the position: a reader that sees it sees them.
    inputRingWritePos.store (position, std::memory_order_release);
}

bool HarmosineProcessor::moveLearnState (int from, int to) noexcept
{
    // The strong form matters because callers do not retry: the weak one may fail although the
    // state matches.
    return learnState.compare_exchange_strong (from, to);
}
