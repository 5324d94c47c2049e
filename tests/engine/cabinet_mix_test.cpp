#include "engine/cabinet/CabinetMix.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
constexpr int ramp = 1920; // 40 ms

const testSupport::SyntheticCabinets& cabinets()
{
    static const testSupport::SyntheticCabinets files;
    return files;
}

juce::AudioBuffer<float> noise (int length, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
    return buffer;
}

// One mix over the whole input in blocks; cabinetAt gives each block's cabinet, and
// runningAt records which convolutions ran in each block.
juce::AudioBuffer<float> runMix (juce::AudioBuffer<float> buffer, int firstCabinet, const std::function<int (int)>& cabinetAt,
                                 std::vector<std::array<bool, hsAudio::numCabinets>>* runningAt = nullptr)
{
    auto mix = std::make_unique<CabinetMix>();
    mix->selectCabinet (firstCabinet, true);
    mix->prepare (rate, blockSize, cabinets().sources());
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, std::min (blockSize, buffer.getNumSamples() - start));
        mix->process (block, cabinetAt (start));
        if (runningAt != nullptr)
        {
            runningAt->emplace_back();
            for (int k = 0; k < hsAudio::numCabinets; ++k)
                runningAt->back()[(size_t) k] = mix->isRunning (k);
        }
    }
    return buffer;
}
} // namespace

// The first block from `from` on in which the cabinet plays.
int firstBlockPlaying (const std::vector<std::array<bool, hsAudio::numCabinets>>& running, int from, int cabinet)
{
    for (int b = from / blockSize; b < (int) running.size(); ++b)
        if (running[(size_t) b][(size_t) cabinet])
            return b;
    return -1;
}

// Cabinet 1, then 4 from toFour, then 1 again from backToOne, long after cabinet 1 went
// idle: each change warms the incoming cabinet up within a few blocks, then fades linearly
// over 40 ms between the cabinets' own responses, the returning cabinet with its true tail
// (not silence, not what it heard before it went idle).
TEST (CabinetMix, ChangesCrossFadeOver40MsAfterAWarmUpAndIdleCabinetsDoNotRun)
{
    const int length = 16384, toFour = 3072, backToOne = 9984;
    const auto input = noise (length, 11);
    std::vector<std::array<bool, hsAudio::numCabinets>> running;
    const auto out = runMix (input, 1, [&] (int start) { return start >= toFour && start < backToOne ? 4 : 1; }, &running);
    const auto y1 = runMix (input, 1, [] (int) { return 1; });
    const auto y4 = runMix (input, 4, [] (int) { return 4; });

    // The warm-up hears one response length of recent input, a few blocks per block.
    const int fourFades = firstBlockPlaying (running, toFour, 4) * blockSize;
    const int oneFades = firstBlockPlaying (running, backToOne, 1) * blockSize;
    const int warmUpLimit = 1 + 0.2 * rate / ((CabinetMix::warmUpBlocksPerBlock - 1) * blockSize);
    for (const auto& [change, fades] : { std::pair { toFour, fourFades }, std::pair { backToOne, oneFades } })
    {
        EXPECT_GT (fades, change);
        EXPECT_LE ((fades - change) / blockSize, warmUpLimit);
    }

    const auto rise = [] (int n, int fadeStart) { return std::clamp ((n - fadeStart + 1) / (double) ramp, 0.0, 1.0); };
    double difference = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < length; ++n)
        {
            const double w4 = n < oneFades ? rise (n, fourFades) : 1.0 - rise (n, oneFades);
            const double expected = (1.0 - w4) * y1.getSample (ch, n) + w4 * y4.getSample (ch, n);
            ASSERT_NEAR (out.getSample (ch, n), expected, 1.0e-5) << "channel " << ch << " sample " << n;
            difference += std::abs (y1.getSample (ch, n) - y4.getSample (ch, n));
        }
    EXPECT_GT (difference, 10.0); // the two cabinets really differ

    // A fade-out ends after 15 blocks of 128; from the next block the faded cabinet is idle.
    for (int b = 0; b < (int) running.size(); ++b)
    {
        const int start = b * blockSize;
        const bool oneRuns = start < fourFades + ramp || start >= oneFades;
        const bool fourRuns = start >= fourFades && start < oneFades + ramp;
        for (int k = 0; k < hsAudio::numCabinets; ++k)
            EXPECT_EQ (running[(size_t) b][(size_t) k], (k == 1 && oneRuns) || (k == 4 && fourRuns)) << "cabinet " << k << " block " << b;
    }
}

// Whatever the cabinet changes, no block convolves more than a few blocks' worth: the live
// block of the (at most three) cabinets that play, and the warm-up's share.
TEST (CabinetMix, NoBlockDoesMoreThanAFewBlocksOfConvolutionWork)
{
    // The five short responses, then five of 1.2 s, as long as the longest embedded one.
    const testSupport::SyntheticCabinets shortOnes, longOnes (testSupport::decayingNoise (57600, 200), rate);
    for (const auto* files : { &shortOnes, &longOnes })
    {
        auto mix = std::make_unique<CabinetMix>();
        mix->selectCabinet (0, true);
        mix->prepare (rate, blockSize, files->sources());
        const auto input = noise (blockSize, 5);
        const int64_t normalBlock = 2 * blockSize; // one cabinet, two channels
        int64_t worst = 0;
        for (int b = 0; b < 1600; ++b)
        {
            // A change every 200 blocks, each followed by another while its warm-up runs.
            const int cabinet = (b / 200 + (b % 200 > 10 && b % 200 < 13 ? 2 : 0)) % hsAudio::numCabinets;
            auto block = input;
            const auto done = mix->getConvolvedSamples();
            mix->process (block, cabinet);
            worst = std::max (worst, mix->getConvolvedSamples() - done);
        }
        EXPECT_LE (worst, (CabinetMix::warmUpBlocksPerBlock + 3) * normalBlock);
        EXPECT_TRUE (mix->isReady());
    }
}

// The same guitar on both channels, then different signals from a block on: each channel
// stays its own signal through the cabinet, as in mixes fed that signal on both channels.
TEST (CabinetMix, ChannelsThatPartKeepTheirOwnTails)
{
    const int length = 8192, parting = 4096;
    auto input = noise (length, 21);
    for (int n = 0; n < parting; ++n)
        input.setSample (1, n, input.getSample (0, n));

    const auto out = runMix (input, 2, [] (int) { return 2; });
    for (int ch = 0; ch < 2; ++ch)
    {
        juce::AudioBuffer<float> alone (2, length);
        alone.copyFrom (0, 0, input, ch, 0, length);
        alone.copyFrom (1, 0, input, ch, 0, length);
        const auto expected = runMix (alone, 2, [] (int) { return 2; });
        for (int n = 0; n < length; ++n)
            ASSERT_NEAR (out.getSample (ch, n), expected.getSample (ch, n), 1.0e-5) << "channel " << ch << " sample " << n;
    }
}

// Each embedded cabinet plays a low and a middle note at the same level whatever the rate
// (the framework's normalisation after resampling made it 3 dB louder per doubling).
TEST (CabinetMix, EmbeddedCabinetsKeepTheirLevelAtEveryRate)
{
    const auto levelDb = [] (double sampleRate, int cabinet, double hz)
    {
        auto mix = std::make_unique<CabinetMix>();
        mix->selectCabinet (cabinet, true);
        mix->prepare (sampleRate, blockSize, hsAudio::embeddedCabinetImpulses());
        const int settled = (int) (1.3 * sampleRate), length = settled + (int) (0.2 * sampleRate);
        juce::AudioBuffer<float> block (2, blockSize);
        double sum = 0.0;
        int count = 0;
        for (int start = 0; start < length; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (start + i) / sampleRate));
            mix->process (block, cabinet);
            for (int i = 0; i < blockSize && start >= settled; ++i, ++count)
                sum += block.getSample (0, i) * block.getSample (0, i);
        }
        return 10.0 * std::log10 (sum / count);
    };
    for (int cabinet = 0; cabinet < hsAudio::numCabinets; ++cabinet)
        for (const double hz : { 110.0, 1000.0 })
        {
            const double reference = levelDb (48000.0, cabinet, hz);
            for (const double sampleRate : { 44100.0, 96000.0 })
                EXPECT_NEAR (levelDb (sampleRate, cabinet, hz), reference, 0.5) << "cabinet " << cabinet << " at " << hz << " Hz, "
                                                                                  << sampleRate << " Hz";
        }
}
