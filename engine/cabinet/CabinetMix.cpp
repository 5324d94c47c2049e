#include "engine/cabinet/CabinetMix.h"

#include <cstring>

void CabinetMix::prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
    int longest = 0;
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        const auto& source = sources[(size_t) k];
        // The response is loaded before prepare, which installs it at once. Without data
        // the convolution keeps the framework's default (a unit impulse).
        if (source.data != nullptr && source.size > 0)
            convolutions[(size_t) k].loadImpulseResponse (source.data, (size_t) source.size, juce::dsp::Convolution::Stereo::no,
                                                          juce::dsp::Convolution::Trim::yes, 0, juce::dsp::Convolution::Normalise::yes);
        convolutions[(size_t) k].prepare (spec);
        longest = std::max (longest, convolutions[(size_t) k].getCurrentIRSize());

        if (work[(size_t) k].getNumChannels() != 2 || work[(size_t) k].getNumSamples() != blockSize)
            work[(size_t) k].setSize (2, blockSize);
        prepareEffectSmoother (weights[(size_t) k], sampleRate, weights[(size_t) k].getTargetValue());
        // Freshly prepared engines hold no history, as after a restart.
        running[(size_t) k] = weights[(size_t) k].getTargetValue() != 0.0f;
        rightCurrent[(size_t) k] = true;
    }

    maxBlock = blockSize;
    const int historyBlocks = (longest + blockSize - 1) / blockSize;
    history.setSize (2, historyBlocks * blockSize);
    history.clear();
    historyWrite = 0;
}

void CabinetMix::selectCabinet (int cabinetIndex, bool snapNow) noexcept
{
    const int selected = std::clamp (cabinetIndex, 0, hsAudio::numCabinets - 1);
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        const float target = k == selected ? 1.0f : 0.0f;
        if (snapNow)
            chain::snap (weights[(size_t) k], target);
        else
            weights[(size_t) k].setTargetValue (target);
    }
}

void CabinetMix::writeInput (juce::AudioBuffer<float>& destination, int destinationStart, const juce::AudioBuffer<float>& buffer,
                             int sourceStart, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        // A mono input feeds both convolution channels alike.
        const int from = std::min (ch, numChannels - 1);
        float* to = destination.getWritePointer (ch, destinationStart);
        if (buffer.hasBeenCleared())
            juce::FloatVectorOperations::clear (to, numSamples);
        else
            juce::FloatVectorOperations::copy (to, buffer.getReadPointer (from, sourceStart), numSamples);
    }
}

void CabinetMix::restart (int cabinet) noexcept
{
    auto& convolution = convolutions[(size_t) cabinet];
    auto& w = work[(size_t) cabinet];
    convolution.reset();
    rightCurrent[(size_t) cabinet] = true;

    // Replays the history, oldest first, in prepared-size pieces; the output is not used.
    const int length = history.getNumSamples();
    for (int done = 0; done < length;)
    {
        const int start = (historyWrite + done) % length;
        const int n = std::min ({ maxBlock, length - done, length - start });
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::copy (w.getWritePointer (ch), history.getReadPointer (ch, start), n);
        juce::dsp::AudioBlock<float> block (w.getArrayOfWritePointers(), 2, (size_t) n);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        done += n;
    }
}

void CabinetMix::recordHistory (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    const int historyLength = history.getNumSamples();
    for (int done = 0; done < numSamples && historyLength > 0;)
    {
        const int n = std::min (numSamples - done, historyLength - historyWrite);
        writeInput (history, historyWrite, buffer, done, numChannels, n);
        historyWrite = (historyWrite + n) % historyLength;
        done += n;
    }
}

void CabinetMix::listen (const juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept
{
    selectCabinet (cabinetIndex, false);
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), work[0].getNumSamples());
    for (auto& w : weights)
        w.skip (numSamples);
    running.fill (false);
    if (numChannels > 0)
        recordHistory (buffer, numChannels, numSamples);
}

void CabinetMix::process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept
{
    selectCabinet (cabinetIndex, false);
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), work[0].getNumSamples());
    jassert (buffer.getNumSamples() <= work[0].getNumSamples());
    if (numChannels == 0)
        return;

    const bool sameChannels = numChannels == 1 || buffer.hasBeenCleared()
                           || std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), sizeof (float) * (size_t) numSamples) == 0;
    int active[hsAudio::numCabinets];
    int activeCount = 0;
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        // A silent cabinet with no weight to come contributes nothing and is not run.
        const bool audible = weights[(size_t) k].getCurrentValue() != 0.0f || weights[(size_t) k].getTargetValue() != 0.0f;
        if (audible && (! running[(size_t) k] || (! sameChannels && ! rightCurrent[(size_t) k])))
            restart (k);
        running[(size_t) k] = audible;
        if (audible)
            active[activeCount++] = k;
    }

    // The history takes this block after any restart has replayed the blocks before it.
    recordHistory (buffer, numChannels, numSamples);

    for (int a = 0; a < activeCount; ++a)
    {
        const int k = active[a];
        auto& w = work[(size_t) k];
        writeInput (w, 0, buffer, 0, numChannels, numSamples);
        juce::dsp::AudioBlock<float> block (w.getArrayOfWritePointers(), sameChannels ? 1 : 2, (size_t) numSamples);
        convolutions[(size_t) k].process (juce::dsp::ProcessContextReplacing<float> (block));
        if (sameChannels)
        {
            juce::FloatVectorOperations::copy (w.getWritePointer (1), w.getReadPointer (0), numSamples);
            rightCurrent[(size_t) k] = false;
        }
    }

    float* const* out = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        float g[hsAudio::numCabinets];
        for (int a = 0; a < activeCount; ++a)
            g[a] = weights[(size_t) active[a]].getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            float sum = 0.0f;
            for (int a = 0; a < activeCount; ++a)
                sum += g[a] * work[(size_t) active[a]].getReadPointer (ch)[i];
            out[ch][i] = sum;
        }
    }
}
