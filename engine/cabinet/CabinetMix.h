#pragma once

#include "engine/cabinet/CabinetImpulses.h"
#include "engine/chain/StageConventions.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The plain cabinet: five impulse-response convolutions that all run all the time, mixed
// by one-hot weights, so a cabinet change is a 40 ms cross-fade without a cut tail.
class CabinetMix
{
public:
    void prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources);

    // Weight targets: 1 for cabinetIndex (clamped to 0..4), 0 for the others; snapNow
    // jumps there without a cross-fade.
    void selectCabinet (int cabinetIndex, bool snapNow) noexcept;

    // Replaces the first two channels in place with the mix of the selected cabinet.
    void process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept;

private:
    // Zero latency with a uniform head and a longer-partitioned tail: the long responses
    // cost far less than with uniform partitions of one block.
    static constexpr juce::dsp::Convolution::NonUniform headSize { 1024 };
    std::array<juce::dsp::Convolution, hsAudio::numCabinets> convolutions { juce::dsp::Convolution { headSize }, juce::dsp::Convolution { headSize },
                                                                        juce::dsp::Convolution { headSize }, juce::dsp::Convolution { headSize },
                                                                        juce::dsp::Convolution { headSize } };
    std::array<juce::AudioBuffer<float>, hsAudio::numCabinets> work;
    std::array<EffectSmoother, hsAudio::numCabinets> weights;
};
