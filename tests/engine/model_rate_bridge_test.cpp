#include "engine/neural/ModelRateBridge.h"

#include "engine/support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double modelRate = 48000.0;
constexpr int maxBlock = 256;
constexpr double twoPi = 6.283185307179586;

// Streams `input` (the same on both channels) through a prepared bridge in uneven blocks
// of 1 to maxBlock frames; returns the left channel.
template <typename Model>
std::vector<float> stream (ModelRateBridge& bridge, const std::vector<float>& input, Model&& model)
{
    std::vector<float> output (input.size()), right (input.size());
    std::mt19937 random (7);
    std::uniform_int_distribution<int> blockSizes (1, maxBlock);
    for (size_t start = 0; start < input.size();)
    {
        const int n = std::min (blockSizes (random), int (input.size() - start));
        const float* in[2] = { input.data() + start, input.data() + start };
        float* out[2] = { output.data() + start, right.data() + start };
        bridge.process (in, out, n, model);
        start += size_t (n);
    }
    return output;
}

std::vector<float> sine (double hz, double rate, int count)
{
    std::vector<float> x (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        x[size_t (i)] = (float) (0.5 * std::sin (twoPi * hz * i / rate));
    return x;
}

const auto identity = [] (float* const*, int) noexcept {};
} // namespace

// Whatever the block sizes, every frame leaves exactly the reported latency late and, within
// the passband, unchanged: a dry queue, a wrong latency or passband ripple would show here.
TEST (ModelRateBridge, ReturnsEachFrameItsLatencyLaterUnchanged)
{
    struct Case
    {
        double streamRate, toneHz, worstError; // relative to the tone's amplitude
    };
    // Flat to about -100 dB, up to 19 kHz at 44.1 kHz where the passband ends (-0.2 dB).
    for (const auto c : { Case { 44100.0, 100.0, 1.0e-5 }, Case { 44100.0, 1000.0, 1.0e-5 }, Case { 44100.0, 18000.0, 1.0e-5 },
                          Case { 44100.0, 19000.0, 0.02 }, Case { 96000.0, 1000.0, 1.0e-5 }, Case { 96000.0, 20000.0, 1.0e-5 },
                          Case { 8000.0, 3000.0, 1.0e-5 }, Case { 192000.0, 12000.0, 1.0e-5 }, Case { 88200.0, 5000.0, 1.0e-5 } })
    {
        SCOPED_TRACE (testing::Message() << c.streamRate << " Hz stream, " << c.toneHz << " Hz tone");
        ModelRateBridge bridge;
        ASSERT_TRUE (bridge.prepare (c.streamRate, modelRate, maxBlock));
        const int latency = bridge.getLatencySamples();
        EXPECT_GT (latency, 0);
        EXPECT_LT (latency, (int) (0.012 * c.streamRate)); // about 2 ms; 12 at the lowest rates

        const int count = (int) (0.25 * c.streamRate);
        const auto input = sine (c.toneHz, c.streamRate, count);
        const auto output = stream (bridge, input, identity);
        double worst = 0.0;
        for (int i = (int) (0.05 * c.streamRate); i < count; ++i) // after the filters' start from silence
            worst = std::max (worst, (double) std::abs (output[size_t (i)] - input[size_t (i - latency)]));
        EXPECT_LT (worst, 0.5 * c.worstError) << "worst error against the delayed input";

    }
}

// What one side's rate cannot carry is removed, not folded back into the band: a stream
// tone above the model's half rate on the way there, a model tone above the stream's half
// rate on the way back.
TEST (ModelRateBridge, RejectsWhatTheOtherRateCannotCarry)
{
    struct Case
    {
        double streamRate, toneHz;
        bool madeByModel;
    };
    for (const auto c : { Case { 96000.0, 30000.0, false }, Case { 192000.0, 40000.0, false },
                          Case { 44100.0, 23000.0, true }, Case { 8000.0, 6000.0, true } })
    {
        SCOPED_TRACE (testing::Message() << c.streamRate << " Hz stream, " << c.toneHz << " Hz tone");
        ModelRateBridge bridge;
        ASSERT_TRUE (bridge.prepare (c.streamRate, modelRate, maxBlock));
        const int count = (int) (0.25 * c.streamRate);
        int64_t modelFrame = 0;
        const auto toneFromModel = [&] (float* const* channels, int frames) noexcept
        {
            for (int i = 0; i < frames; ++i, ++modelFrame)
                channels[0][i] = channels[1][i] = (float) (0.5 * std::sin (twoPi * c.toneHz * (double) modelFrame / modelRate));
        };
        const auto output = c.madeByModel ? stream (bridge, std::vector<float> (size_t (count)), toneFromModel)
                                          : stream (bridge, sine (c.toneHz, c.streamRate, count), identity);
        const int settled = (int) (0.05 * c.streamRate);
        const double level = spectrumProbe::rms (output.data() + settled, size_t (count - settled));
        EXPECT_LT (20.0 * std::log10 (level / (0.5 / std::sqrt (2.0)) + 1.0e-12), -90.0);
    }
}
