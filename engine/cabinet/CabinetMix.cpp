/*
 * Prepares one convolution per cabinet from its decoded, trimmed and level-matched response, then
 * mixes their outputs with smoothed weights. For each block, process settles the selection, lets a
 * warming cabinet catch up from the input ring, records the live block, convolves a copy of it per
 * running cabinet and sums the results. Selection, warm-up and listening share the weights, the
 * running flags and the warming index, so these have to change together. prepare sizes the buffers
 * and has to come before any audio; a block longer than its blockSize is processed only up to that
 * size.
 */
#include "engine/cabinet/CabinetMix.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// One cabinet's response at the rate: the first channel of its file, trimmed of what lies
// below -80 dB at either end, resampled and scaled to an energy of 1/64. Without readable
// data the response is a unit impulse.
std::vector<float> cabinetResponse (const hsAudio::EmbeddedData& source, double sampleRate)
{
    std::vector<float> unit { 1.0f };
    if (source.data == nullptr || source.size <= 0)
        return unit;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
        std::make_unique<juce::MemoryInputStream> (source.data, (size_t) source.size, false)));
    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->lengthInSamples <= 0
        || reader->lengthInSamples > (1 << 24))
        return unit;

    juce::AudioBuffer<float> file (1, (int) reader->lengthInSamples);
    reader->read (&file, 0, file.getNumSamples(), 0, true, false);

    const float threshold = juce::Decibels::decibelsToGain (-80.0f);
    const float* x = file.getReadPointer (0);
    const int length = file.getNumSamples();
    int first = 0, end = length;
    while (first < length && std::abs (x[first]) < threshold)
        ++first;
    while (end > first && std::abs (x[end - 1]) < threshold)
        --end;
    // A file of nothing but near-silence yields one zero sample, so its cabinet is silent; the
    // unit impulse, which passes the input through, is kept for unreadable data.
    if (first == length)
        return { 0.0f };
    juce::AudioBuffer<float> trimmed (1, end - first);
    trimmed.copyFrom (0, 0, file, 0, first, end - first);

    juce::AudioBuffer<float> atRate;
    if (reader->sampleRate == sampleRate)
        atRate = std::move (trimmed);
    else
    {
        // ratio counts source samples per output sample: a 44.1 kHz file played at 48 kHz gives
        // 0.91875, so 1000 trimmed samples become 1088.
        const double ratio = reader->sampleRate / sampleRate;
        juce::MemoryAudioSource memory (trimmed, false);
        juce::ResamplingAudioSource resampler (&memory, false, 1);
        atRate.setSize (1, juce::roundToInt (std::max (1.0, trimmed.getNumSamples() / ratio)));
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (atRate.getNumSamples(), reader->sampleRate);
        resampler.getNextAudioBlock ({ &atRate, 0, atRate.getNumSamples() });
    }

    std::vector<float> response (atRate.getReadPointer (0), atRate.getReadPointer (0) + atRate.getNumSamples());
    float energy = 0.0f;
    for (auto v : response)
        energy += v * v;
    // Below this energy the response is left as it is, which keeps the division away from zero.
    // Otherwise {0.3, 0.4} has energy 0.25 and scale 0.25, giving {0.075, 0.1} with energy 1/64.
    if (energy >= 1.0e-8f)
    {
        const float scale = 0.125f / std::sqrt (energy);
        for (auto& v : response)
            v *= scale;
    }
    return response;
}
} // namespace

void CabinetMix::prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources)
{
    int longest = 0;
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        const auto response = cabinetResponse (sources[(size_t) k], sampleRate);
        convolutions[(size_t) k].prepare (response.data(), (int) response.size(), blockSize);
        responseLength[(size_t) k] = (int) response.size();
        longest = std::max (longest, responseLength[(size_t) k]);

        if (work[(size_t) k].getNumChannels() != 2 || work[(size_t) k].getNumSamples() != blockSize)
            work[(size_t) k].setSize (2, blockSize);
        prepareEffectSmoother (weights[(size_t) k], sampleRate, weights[(size_t) k].getTargetValue());
        // Freshly prepared engines hold no history: the selected one starts from silence.
        running[(size_t) k] = weights[(size_t) k].getTargetValue() != 0.0f;
    }
    // At 96 kHz this is about 0.707, at 44.1 kHz about 1.043.
    rateLevel = (float) std::sqrt (48000.0 / sampleRate);
    warming = -1;
    warmUpBehind = 0;
    listening = false;
    heardSincePrepare = 0;
    convolvedSamples = 0;

    maxBlock = blockSize;
    // Rounded up to whole blocks, so the ring holds at least the longest response: 1000 samples
    // with blocks of 512 take two blocks, 1024 samples.
    const int historyBlocks = (longest + blockSize - 1) / blockSize;
    history.setSize (2, historyBlocks * blockSize);
    history.clear();
    historyWrite = 0;
}

void CabinetMix::setTargets (int cabinet) noexcept
{
    for (int k = 0; k < hsAudio::numCabinets; ++k)
        weights[(size_t) k].setTargetValue (k == cabinet ? 1.0f : 0.0f);
}

void CabinetMix::selectCabinet (int cabinetIndex, bool snapNow) noexcept
{
    const int selected = std::clamp (cabinetIndex, 0, hsAudio::numCabinets - 1);
    wanted = selected;
    if (snapNow)
    {
        warming = -1;
        for (int k = 0; k < hsAudio::numCabinets; ++k)
            chain::snap (weights[(size_t) k], k == selected ? 1.0f : 0.0f);
        if (! running[(size_t) selected])
        {
            // An idle cabinet still holds input from when it last ran; clearing it keeps that old
            // tail from sounding.
            convolutions[(size_t) selected].reset();
            running[(size_t) selected] = true;
        }
        return;
    }
    // A target of 1 while another cabinet warms means the choice went back before that one was
    // ready: its warm-up is dropped and the weights need no change.
    if (weights[(size_t) selected].getTargetValue() == 1.0f)
    {
        // Playing or fading in already, or warming up to play again after listening.
        if (warming != selected)
            warming = -1;
    }
    else if (running[(size_t) selected])
    {
        warming = -1; // still fading out, so still current: fade back at once
        setTargets (selected);
    }
    else if (warming != selected)
        startWarmUp (selected);
}

void CabinetMix::startWarmUp (int cabinet) noexcept
{
    convolutions[(size_t) cabinet].reset();
    warming = cabinet;
    // A cleared convolution has heard silence for ever: only the last response length of
    // input shapes its output, and before preparation there was only silence.
    warmUpBehind = std::min (heardSincePrepare, responseLength[(size_t) cabinet]);
}

void CabinetMix::continueWarmUp() noexcept
{
    if (warming < 0)
        return;
    auto& w = work[(size_t) warming];
    const int length = history.getNumSamples();
    // The budget is four prepared blocks, while recordHistory adds at most one, so the backlog
    // shrinks from block to block. With 8192 samples to hear and blocks of 512, successive blocks
    // find 8192, 6656, 5120, 3584 and 2048 waiting, and the fifth catches up.
    for (int budget = warmUpBlocksPerBlock * maxBlock; warmUpBehind > 0 && budget > 0;)
    {
        // Oldest first, in prepared-size pieces; the output is not used.
        const int start = (historyWrite - warmUpBehind + length) % length;
        const int n = std::min ({ maxBlock, warmUpBehind, length - start, budget });
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::copy (w.getWritePointer (ch), history.getReadPointer (ch, start), n);
        convolve (warming, w, n);
        warmUpBehind -= n;
        budget -= n;
    }
    // Caught up before the live block is convolved, the cabinet joins the running ones for this
    // same block. With nothing heard since preparation this happens on the first pass.
    if (warmUpBehind == 0)
    {
        running[(size_t) warming] = true;
        setTargets (warming);
        warming = -1;
    }
}

void CabinetMix::convolve (int cabinet, juce::AudioBuffer<float>& w, int numSamples) noexcept
{
    convolutions[(size_t) cabinet].process (w.getArrayOfWritePointers(), 2, numSamples);
    convolvedSamples += 2 * numSamples;
}

void CabinetMix::recordHistory (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    const int historyLength = history.getNumSamples();
    for (int done = 0; done < numSamples && historyLength > 0;)
    {
        const int n = std::min (numSamples - done, historyLength - historyWrite);
        for (int ch = 0; ch < 2; ++ch)
        {
            // A mono input feeds both convolution channels alike.
            float* to = history.getWritePointer (ch, historyWrite);
            if (buffer.hasBeenCleared())
                juce::FloatVectorOperations::clear (to, n);
            else
                juce::FloatVectorOperations::copy (to, buffer.getReadPointer (std::min (ch, numChannels - 1), done), n);
        }
        historyWrite = (historyWrite + n) % historyLength;
        done += n;
    }
    heardSincePrepare = std::min (heardSincePrepare + numSamples, historyLength);
    // A warming cabinet does not convolve the live block, so that block joins its backlog.
    if (warming >= 0)
        warmUpBehind += numSamples;
}

void CabinetMix::listen (const juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept
{
    wanted = std::clamp (cabinetIndex, 0, hsAudio::numCabinets - 1);
    for (int k = 0; k < hsAudio::numCabinets; ++k)
        chain::snap (weights[(size_t) k], k == wanted ? 1.0f : 0.0f);
    // Idle cabinets miss the input from here on, so even the wanted one, whose weight is already
    // 1, has to be warmed up before it runs again.
    running.fill (false);
    warming = -1;
    listening = true;
    const int numChannels = chain::stageChannels (buffer);
    if (numChannels > 0)
        recordHistory (buffer, numChannels, std::min (buffer.getNumSamples(), maxBlock));
}

void CabinetMix::process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept
{
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), maxBlock);
    jassert (buffer.getNumSamples() <= maxBlock);
    if (numChannels == 0)
        return;

    // listen left the wanted weight with a target of 1, which selectCabinet would take for a
    // cabinet already playing, so the warm-up has to be started here first. Until it ends no
    // cabinet runs and the output is zero.
    if (listening)
    {
        listening = false;
        startWarmUp (wanted);
    }
    selectCabinet (cabinetIndex, false);
    continueWarmUp();

    int active[hsAudio::numCabinets];
    int activeCount = 0;
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        // A silent cabinet with no weight to come contributes nothing and is not run.
        const bool audible = weights[(size_t) k].getCurrentValue() != 0.0f || weights[(size_t) k].getTargetValue() != 0.0f;
        // Once its weight has faded to zero a cabinet stops and loses track of the input; choosing
        // it later takes the warm-up path.
        running[(size_t) k] = running[(size_t) k] && audible;
        if (running[(size_t) k])
            active[activeCount++] = k;
    }

    // The history takes this block after the warm-up has heard the blocks before it.
    recordHistory (buffer, numChannels, numSamples);

    for (int a = 0; a < activeCount; ++a)
    {
        const int k = active[a];
        auto& w = work[(size_t) k];
        for (int ch = 0; ch < 2; ++ch)
        {
            if (buffer.hasBeenCleared())
                w.clear (ch, 0, numSamples);
            else
                w.copyFrom (ch, 0, buffer, std::min (ch, numChannels - 1), 0, numSamples);
        }
        convolve (k, w, numSamples);
    }

    // Asking JUCE for write pointers resets the buffer's cleared flag, so this follows the steps
    // that test hasBeenCleared.
    float* const* out = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        float g[hsAudio::numCabinets];
        // Each weight advances once per sample, outside the channel loop, so both channels get the
        // same gain and the ramp keeps its length.
        for (int a = 0; a < activeCount; ++a)
            g[a] = weights[(size_t) active[a]].getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            float sum = 0.0f;
            for (int a = 0; a < activeCount; ++a)
                sum += g[a] * work[(size_t) active[a]].getReadPointer (ch)[i];
            out[ch][i] = sum * rateLevel;
        }
    }
}
