// The roads through the amp section that the chain runs itself: the shared pedal stage,
// the clean preamp and the circuit-model amplifier.

#include "engine/chain/RigChain.h"

#include <algorithm>
#include <cmath>

namespace
{
void applyGain (juce::AudioBuffer<float>& buffer, float gain) noexcept
{
    for (int ch = 0; ch < chain::stageChannels (buffer); ++ch)
        buffer.applyGain (ch, 0, buffer.getNumSamples(), gain);
}

// Runs f on consecutive views of at most maxBlock samples: every buffer of the chain is
// sized for the prepared block, and a longer one must not overrun them.
template <typename Function>
void inPieces (juce::AudioBuffer<float>& buffer, int maxBlock, Function&& f) noexcept
{
    const int total = buffer.getNumSamples();
    if (total <= maxBlock)
    {
        f (buffer);
        return;
    }
    // A step of 0 would never end the loop below; the buffer is left as it came.
    if (maxBlock <= 0) // not prepared
        return;
    // With maxBlock 512, 1200 samples run as 512, 512 and 176.
    for (int start = 0; start < total; start += maxBlock)
    {
        // The view refers to the buffer's own samples, so f works in place and nothing is copied
        // back.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       std::min (maxBlock, total - start));
        f (view);
    }
}
} // namespace

void RigChain::processPedals (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                              const RigSettings& s, int tone) noexcept
{
    // The drive maps to -6 dB at 0, 0 dB at 0.5 and +6 dB at 1.
    if (s.pedalOn && pedalType::runsNeuralModel (s.pedal))
        models.processSingle (s.pedal, buffer, decibelGainOrSilence ((s.pedalDrive - 0.5f) * 12.0f), 1.0f, tone);
    processPedal (buffer, s);
    processPedalBoard (board, buffer, s.boardSlots, tone);
}

// Cuts the buffer into prepared-size pieces and sends each down one road. The settings are fixed
// for the call, so its pieces all take the same road.
void RigChain::processFallbackAmp (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                                   const RigSettings& s, int tone) noexcept
{
    const juce::ScopedNoDenormals noDenormals; // valve, filter and sag states decay towards denormals
    inPieces (buffer, blockSize, [&] (juce::AudioBuffer<float>& piece)
    {
        // cleanGain is both a switch and, on the clean road, a level in dB. With the amp off and
        // cleanGain at 0 or below, the circuit road runs.
        if (! s.ampOn && s.cleanGain > 0.0f)
            processCleanRoad (models, board, piece, s, tone);
        else
            processCircuitRoad (models, board, piece, s, tone);
    });
}

void RigChain::processCleanRoad (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                                 const RigSettings& s, int tone) noexcept
{
    processGate (buffer, s, true);
    processWah (buffer, s);
    applyGain (buffer, decibelGainOrSilence (s.input));
    processPedals (models, board, buffer, s, tone);
    processToneStack (buffer, s); // its voicing is inactive with the amp off
    // Switched outright between pieces: the cabinetOnMix cross-fade belongs to the amp path only.
    if (s.cabOn)
        processCabinet (buffer, s);
    processHighCut (buffer, s);
    applyGain (buffer, decibelGainOrSilence (s.cleanGain));
    applyGainBuffer (buffer);
}

void RigChain::processCircuitRoad (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                                   const RigSettings& s, int tone) noexcept
{
    processGate (buffer, s, false);
    applyGain (buffer, decibelGainOrSilence (s.input));
    processPedals (models, board, buffer, s, tone);

    // Gate, trim and pedal are done; the legacy wah pedal still opens the path's wah.
    RigSettings rest = s;
    // 0 dB here because the trim was applied above; a +6 dB input would otherwise count twice and
    // arrive as +12 dB.
    rest.input = 0.0f;
    rest.wahOn = s.wahOn || (s.pedalOn && s.pedal == pedalType::sweepWah);
    rest.pedalOn = false;
    rest.pedal = pedalType::empty;
    processAmpPathBlock (buffer, rest, true);
}

// The entry for callers that need only the amp path, with the same cutting and denormal guard as
// processFallbackAmp. processCircuitRoad skips it because its buffer is already a piece.
void RigChain::processAmpPath (juce::AudioBuffer<float>& buffer, const RigSettings& s, bool gateDone) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    inPieces (buffer, blockSize, [&] (juce::AudioBuffer<float>& piece) { processAmpPathBlock (piece, s, gateDone); });
}

// Expects at most blockSize samples. It first moves the smoothers and tone controls to the new
// settings, then runs the audio through trim, wah, low cut, oversampled valve amp, high-pass,
// voicing, cabinet and output gain, all in place.
void RigChain::processAmpPathBlock (juce::AudioBuffer<float>& buffer, const RigSettings& s, bool gateDone) noexcept
{
    if (! gateDone)
        processGate (buffer, s, false);

    // Kept in a local because the flag is lowered below, before the audio runs. Only the first
    // piece after a reset jumps to its targets; later ones ramp.
    const bool snapNow = resetPending;
    inputGain.setTargetValue (decibelGainOrSilence (s.input));
    cabinetOnMix.setTargetValue (s.cabOn ? 1.0f : 0.0f);
    cabinet.getMix().selectCabinet (s.cab, snapNow);
    valveAmp.setTargets (s, snapNow);
    if (snapNow)
    {
        chain::snap (inputGain, inputGain.getTargetValue());
        chain::snap (cabinetOnMix, cabinetOnMix.getTargetValue());
    }
    // The tone controls are set again only after a reset or a change. The comparison has to come
    // before previousSettings is overwritten, or a knob move would never be noticed.
    if (snapNow || s.bass != previousSettings.bass || s.middle != previousSettings.middle
        || s.treble != previousSettings.treble || s.presence != previousSettings.presence
        || s.resonance != previousSettings.resonance)
        valveAmp.setToneControls (s);
    resetPending = false;
    previousSettings = s;

    // Has to come before the stages that keep state, since it replaces non-finite samples and
    // bounds the rest.
    trimAndLimitInput (buffer);
    processWah (buffer, s);
    processLowCut (buffer, s);

    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = buffer.getNumSamples();
    if (numChannels > 0 && numSamples > 0)
    {
        // The block refers to the buffer's samples, while up is the oversampler's own storage at
        // the higher rate. The valve amp changes up in place, and processSamplesDown writes the
        // result back through the block.
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) numSamples);
        auto up = oversampler.processSamplesUp (block);
        valveAmp.process (up);
        oversampler.processSamplesDown (block);
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* x = buffer.getWritePointer (ch);
        auto& hp = postAmpHighPass[ch];
        for (int i = 0; i < numSamples; ++i)
            x[i] = hp.process (x[i]);
    }

    processTubeVoicing (buffer, s);
    mixCabinet (buffer, s);
    applyGainBuffer (buffer);
}

void RigChain::trimAndLimitInput (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = chain::stageChannels (buffer);
    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Drawn once per sample, outside the channel loop. Drawing it per channel would run a
        // stereo ramp at double speed and give the two sides different gains.
        const float g = inputGain.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // A non-finite sample would stay in every valve and filter state for good.
            const float v = std::isfinite (x[ch][i]) ? std::clamp (g * x[ch][i], -8.0f, 8.0f) : 0.0f;
            // The limit applies after the gain: a gain of 2 on a sample of 5 gives 10, held at 8
            // before it enters the filter state.
            x[ch][i] = inputHighPass[ch].process (v);
        }
    }
    // JUCE skips work on a buffer flagged as clear, so the flag must be down once samples were
    // written through raw pointers.
    buffer.setNotClear();
}

void RigChain::mixCabinet (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    // The cabinet always runs, so switching it on cross-fades into a current tail.
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), ampPathDry.getNumSamples());
    // Despite its name, ampPathDry holds the copy that goes through the cabinet; the dry signal
    // stays in buffer until the blend below.
    juce::AudioBuffer<float> wet (ampPathDry.getArrayOfWritePointers(), numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        wet.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    processCabinet (wet, s);

    float* const* x = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        // At 0 the dry sample stays, at 1 the cabinet replaces it; at 0.25 a dry 0.2 and a wet 0.6
        // give 0.3.
        const float on = cabinetOnMix.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            x[ch][i] += (wet.getReadPointer (ch)[i] - x[ch][i]) * on;
    }
}
