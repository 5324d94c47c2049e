#include "engine/cabinet/CabinetMix.h"

void CabinetMix::prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        const auto& source = sources[(size_t) k];
        // The response is loaded before prepare, which installs it at once. Without data
        // the convolution keeps the framework's default (a unit impulse).
        if (source.data != nullptr && source.size > 0)
            convolutions[(size_t) k].loadImpulseResponse (source.data, (size_t) source.size, juce::dsp::Convolution::Stereo::no,
                                                          juce::dsp::Convolution::Trim::yes, 0, juce::dsp::Convolution::Normalise::yes);
        convolutions[(size_t) k].prepare (spec);

        if (work[(size_t) k].getNumChannels() != 2 || work[(size_t) k].getNumSamples() != blockSize)
            work[(size_t) k].setSize (2, blockSize);
        prepareEffectSmoother (weights[(size_t) k], sampleRate, weights[(size_t) k].getTargetValue());
    }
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

void CabinetMix::process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept
{
    selectCabinet (cabinetIndex, false);
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), work[0].getNumSamples());
    jassert (buffer.getNumSamples() <= work[0].getNumSamples());
    if (numChannels == 0)
        return;

    for (int k = 0; k < hsAudio::numCabinets; ++k)
    {
        auto& w = work[(size_t) k];
        for (int ch = 0; ch < 2; ++ch)
        {
            // A mono input feeds both convolution channels alike.
            const int from = std::min (ch, numChannels - 1);
            if (buffer.hasBeenCleared())
                juce::FloatVectorOperations::clear (w.getWritePointer (ch), numSamples);
            else
                juce::FloatVectorOperations::copy (w.getWritePointer (ch), buffer.getReadPointer (from), numSamples);
        }
        juce::dsp::AudioBlock<float> block (w.getArrayOfWritePointers(), 2, (size_t) numSamples);
        convolutions[(size_t) k].process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    float* const* out = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        float g[hsAudio::numCabinets];
        for (int k = 0; k < hsAudio::numCabinets; ++k)
            g[k] = weights[(size_t) k].getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
        {
            float sum = 0.0f;
            for (int k = 0; k < hsAudio::numCabinets; ++k)
                sum += g[k] * work[(size_t) k].getReadPointer (ch)[i];
            out[ch][i] = sum;
        }
    }
}
