#pragma once

#include "engine/cabinet/CabinetImpulses.h"
#include "engine/cabinet/PartitionedConvolution.h"
#include "engine/chain/StageConventions.h"

#include <array>
#include <cstdint>

// The plain cabinet: five impulse-response convolutions mixed by one-hot weights, so a
// cabinet change is a 40 ms cross-fade without a cut tail. Only cabinets with weight (now
// or as a target) run. A cabinet that starts again is first warmed up: cleared, then fed
// the recent input a few blocks' worth per block, and the cross-fade to it starts once it
// has caught up, so it fades in with its true tail while no block does more than a small,
// fixed amount of convolution work.
class CabinetMix
{
public:
    // Blocks of recent input a warming cabinet is fed per block, besides the live block.
    static constexpr int warmUpBlocksPerBlock = 4;

    void prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources);

    // Asks for cabinetIndex (clamped to 0..4). snapNow jumps there at once, without a
    // cross-fade or a warm-up (after preparation or a tone reset); otherwise the weights
    // cross-fade to it as soon as it is warm.
    void selectCabinet (int cabinetIndex, bool snapNow) noexcept;

    // Replaces the first two channels in place with the mix of the cabinets.
    void process (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept;

    // While another stage plays instead: keeps the input history, leaves every cabinet idle
    // and the asked-for one to warm up when the mix plays again.
    void listen (const juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept;

    // Whether the cabinet played in the last block (a warm-up does not count).
    bool isRunning (int cabinetIndex) const noexcept { return running[(size_t) cabinetIndex]; }
    // Whether the asked-for cabinet plays (rather than still warming up).
    bool isReady() const noexcept { return warming < 0 && running[(size_t) wanted]; }
    // Samples passed through the convolutions since preparation, counted per channel.
    int64_t getConvolvedSamples() const noexcept { return convolvedSamples; }

private:
    void convolve (int cabinet, juce::AudioBuffer<float>& work, int numSamples) noexcept;
    void startWarmUp (int cabinet) noexcept;
    void continueWarmUp() noexcept;
    void setTargets (int cabinet) noexcept;
    void recordHistory (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    std::array<PartitionedConvolution, hsAudio::numCabinets> convolutions;
    std::array<juce::AudioBuffer<float>, hsAudio::numCabinets> work;
    std::array<EffectSmoother, hsAudio::numCabinets> weights;
    std::array<bool, hsAudio::numCabinets> running {};
    std::array<int, hsAudio::numCabinets> responseLength {};

    int wanted = 0;       // the cabinet asked for
    int warming = -1;     // the cabinet being warmed up, or -1
    int warmUpBehind = 0; // recent input samples the warming cabinet has still to hear
    bool listening = false;

    // The stage's recent input, as long as the longest response: a ring of whole blocks.
    juce::AudioBuffer<float> history;
    int historyWrite = 0;
    int maxBlock = 0;
    // A response is normalised after resampling to the rate, which leaves it louder by the
    // square root of the rate: this brings every rate to the 48 kHz level.
    float rateLevel = 1.0f;
    int heardSincePrepare = 0; // input samples recorded since preparation, up to the ring's length
    int64_t convolvedSamples = 0;
};
