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

// Cabinet 1, then 4 from toFour, then 1 again from backToOne, long after cabinet 1 went
// idle: each change is a linear 40 ms fade between the cabinets' own responses, the
// returning cabinet with its true tail (not silence, not what it heard before it went idle).
TEST (CabinetMix, ChangesCrossFadeOver40MsAndIdleCabinetsDoNotRun)
{
    const int length = 16384, toFour = 3072, backToOne = 9984;
    const auto input = noise (length, 11);
    std::vector<std::array<bool, hsAudio::numCabinets>> running;
    const auto out = runMix (input, 1, [&] (int start) { return start >= toFour && start < backToOne ? 4 : 1; }, &running);
    const auto y1 = runMix (input, 1, [] (int) { return 1; });
    const auto y4 = runMix (input, 4, [] (int) { return 4; });

    const auto rise = [] (int n, int change) { return std::clamp ((n - change + 1) / (double) ramp, 0.0, 1.0); };
    double difference = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < length; ++n)
        {
            const double w4 = n < backToOne ? rise (n, toFour) : 1.0 - rise (n, backToOne);
            const double expected = (1.0 - w4) * y1.getSample (ch, n) + w4 * y4.getSample (ch, n);
            ASSERT_NEAR (out.getSample (ch, n), expected, 1.0e-5) << "channel " << ch << " sample " << n;
            difference += std::abs (y1.getSample (ch, n) - y4.getSample (ch, n));
        }
    EXPECT_GT (difference, 10.0); // the two cabinets really differ

    // A fade-out ends after 15 blocks of 128; from the next block the faded cabinet is idle.
    for (int b = 0; b < (int) running.size(); ++b)
    {
        const int start = b * blockSize;
        const bool oneRuns = start < toFour + ramp || start >= backToOne;
        const bool fourRuns = start >= toFour && start < backToOne + ramp;
        for (int k = 0; k < hsAudio::numCabinets; ++k)
            EXPECT_EQ (running[(size_t) b][(size_t) k], (k == 1 && oneRuns) || (k == 4 && fourRuns)) << "cabinet " << k << " block " << b;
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
