#pragma once

#include "engine/cabinet/CabinetImpulses.h"
#include "engine/chain/StageConventions.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The plain cabinet: five impulse-response convolutions mixed by one-hot weights, so a
// cabinet change is a 40 ms cross-fade without a cut tail. Only cabinets with weight (now
// or as a target) run; one that starts again is cleared and fed the recent input first,
// so it fades in with its true tail instead of stale or missing history. While both
// channels carry the same signal only the left one is convolved; when they part, the
// convolution is restarted the same way so the right channel gets its own tail.
class CabinetMix
{
public:
    void prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources);

    // Weight targets: 1 for cabinetIndex (clamped to 0..4), 0 for the others; snapNow
    // jumps there without a cross-fade.
    void selectCabinet (int cabinetIndex, bool snapNow) noexcept;

    // Replaces the first two channels in place with the mix of the selected cabinet.
    void process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept;

    // While another stage plays instead: keeps the input history and the weights moving,
    // and leaves every cabinet idle, to restart with its true tail when the mix plays again.
    void listen (const juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept;

    // Whether the cabinet's convolution ran in the last block.
    bool isRunning (int cabinetIndex) const noexcept { return running[(size_t) cabinetIndex]; }

private:
    // Copies numSamples of the input from sourceStart into both channels of destination.
    static void writeInput (juce::AudioBuffer<float>& destination, int destinationStart, const juce::AudioBuffer<float>& buffer,
                            int sourceStart, int numChannels, int numSamples) noexcept;
    void restart (int cabinet) noexcept;
    void recordHistory (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    // Zero latency with a uniform head and a longer-partitioned tail: the long responses
    // cost far less than with uniform partitions of one block.
    static constexpr juce::dsp::Convolution::NonUniform headSize { 1024 };
    std::array<juce::dsp::Convolution, hsAudio::numCabinets> convolutions { juce::dsp::Convolution { headSize }, juce::dsp::Convolution { headSize },
                                                                        juce::dsp::Convolution { headSize }, juce::dsp::Convolution { headSize },
                                                                        juce::dsp::Convolution { headSize } };
    std::array<juce::AudioBuffer<float>, hsAudio::numCabinets> work;
    std::array<EffectSmoother, hsAudio::numCabinets> weights;
    std::array<bool, hsAudio::numCabinets> running {};
    std::array<bool, hsAudio::numCabinets> rightCurrent {}; // the right channel's history is its own

    // The stage's recent input, as long as the longest response: a ring of whole blocks.
    juce::AudioBuffer<float> history;
    int historyWrite = 0;
    int maxBlock = 0;
};
