/*
 * Tests two stages of the chain against values worked out from formulas. For the gate, gateGains
 * plays a sequence of levels and collects the gain curve, whose timing is then compared with
 * exponential attack and release. For the high cut, an impulse goes in and the output is matched
 * with a recursion written out in the test. Both stages are prepared with the sample rate before
 * their first block.
 */
#include "engine/chain/HighCut.h"
#include "engine/chain/NoiseGate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;

// Runs a mono level sequence through the gate in blocks and returns the gain curve.
std::vector<float> gateGains (NoiseGate& gate, const RigSettings& settings, const std::vector<float>& input, int blockSize = 256)
{
    std::vector<float> gains;
    juce::AudioBuffer<float> block (1, blockSize);
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        // The final block may be shorter than the rest; the last argument lets the buffer shrink
        // without a new allocation.
        block.setSize (1, n, false, false, true);
        for (int i = 0; i < n; ++i)
            block.setSample (0, i, input[start + (size_t) i]);
        gate.process (block, settings, nullptr);
        // The gain buffer describes the block just processed, so it is copied out before the next
        // call.
        for (int i = 0; i < n; ++i)
            gains.push_back (gate.getGainBuffer().getSample (0, i));
    }
    return gains;
}

void append (std::vector<float>& v, int count, float level)
{
    // Alternating sign: the gate follows the magnitude.
    for (int i = 0; i < count; ++i)
        v.push_back ((i % 2 == 0 ? 1.0f : -1.0f) * level);
}
} // namespace

TEST (NoiseGate, HysteresisHoldAndRelease)
{
    NoiseGate gate;
    gate.prepare (rate, 256);
    RigSettings s;
    s.gateOn = true;
    s.gate = -40.0f; // threshold 0.01, closing below 0.0072

    std::vector<float> input;
    append (input, 4800, 0.004f); // below both levels: stays shut
    append (input, 4800, 0.008f); // between the levels from shut: still shut
    // The saved sizes mark where each level begins: opening at 9600, falling at 14400 and silence
    // at 24000.
    const int opening = (int) input.size();
    append (input, 4800, 0.02f);  // above: opens
    const int falling = (int) input.size();
    append (input, 9600, 0.008f); // between the levels while open: stays open
    const int silence = (int) input.size();
    append (input, 24000, 0.0f);
    const auto g = gateGains (gate, s, input);

    EXPECT_LT (g[(size_t) opening - 1], 1.0e-6f);
    // 1.5 ms attack time constant.
    EXPECT_NEAR (g[(size_t) opening + 71], 1.0 - std::exp (-1.0), 0.02);
    EXPECT_GT (g[(size_t) falling - 1], 0.999f);
    EXPECT_GT (g[(size_t) silence - 1], 0.999f);

    // The peak follower (45 ms) falls from 0.008 to 0.0072 after 0.045 s * ln (0.008 / 0.0072);
    // the gate then holds for 40 ms and releases with a 120 ms time constant.
    const int below = silence + (int) std::ceil (0.045 * rate * std::log (0.008 / 0.0072));
    // With these numbers the follower needs 228 samples, so below is 24228. The 40 ms hold adds
    // 1920, which puts the start of the release at 26148. The gain should then be about 0.368
    // after 5760 samples and 0.135 after 11520.
    const int releaseStart = below + (int) (0.04 * rate);
    EXPECT_GT (g[(size_t) releaseStart - 10], 0.999f);
    EXPECT_NEAR (g[(size_t) releaseStart + (int) (0.12 * rate)], std::exp (-1.0), 0.01);
    EXPECT_NEAR (g[(size_t) releaseStart + (int) (0.24 * rate)], std::exp (-2.0), 0.01);
}

TEST (NoiseGate, NonFiniteSamplesBecomeZeroAndTheLevelIsUntouched)
{
    // Bad samples must be replaced even with the gate switched off, so both states run.
    for (const bool gateOn : { false, true })
    {
        NoiseGate gate;
        gate.prepare (rate, 64);
        RigSettings s;
        s.gateOn = gateOn;
        juce::AudioBuffer<float> buffer (2, 64);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, i < 8 ? std::numeric_limits<float>::quiet_NaN() : 0.5f);
        gate.process (buffer, s, nullptr);
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), i < 8 ? 0.0f : 0.5f) << gateOn;
        }
        // Measuring and attenuating are separate steps: process leaves good samples at 0.5, and
        // only this call applies the gain. With the gate off that gain is 1.
        gate.applyGain (buffer);
        for (int i = 0; i < 64; ++i)
        {
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
        }
        if (! gateOn)
        {
            EXPECT_EQ (buffer.getSample (1, 63), 0.5f);
        }
    }
}

TEST (HighCut, BypassAtZeroAndClampAt21600Hz)
{
    // Reference: the cookbook low-pass written out here with its raw coefficients.
    const auto reference = [] (double f, int n)
    {
        const double w = 2.0 * pi * f / rate, alpha = std::sin (w) / (2.0 * 0.707), c = std::cos (w);
        // The coefficients are divided by a0 here. The third numerator coefficient equals the
        // first, so b0 serves twice in the recursion.
        const double a0 = 1.0 + alpha, b0 = (1.0 - c) / 2.0 / a0, b1 = (1.0 - c) / a0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
        std::vector<double> y ((size_t) n);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (int i = 0; i < n; ++i)
        {
            const double x = i == 0 ? 1.0 : 0.0;
            y[(size_t) i] = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            // The older value must move first, or x2 and y2 would receive the new sample.
            x2 = x1; x1 = x; y2 = y1; y1 = y[(size_t) i];
        }
        return y;
    };

    struct Case
    {
        float cleanLowpass;
        double expectedHz; // 0: bypassed
    };
    // Zero and negative settings bypass the filter, so the impulse comes out unchanged. The 30000
    // Hz setting is held to 0.45 * 48000 = 21600 Hz, and 3000 Hz is used as given.
    for (const auto c : { Case { 0.0f, 0.0 }, Case { -5.0f, 0.0 }, Case { 30000.0f, 21600.0 }, Case { 3000.0f, 3000.0 } })
    {
        HighCut stage;
        stage.prepare (rate);
        RigSettings s;
        s.cleanLowpass = c.cleanLowpass;
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        // Both channels get the impulse but the second is the one compared. If the channels shared
        // filter memory, the first one's ringing would show up here.
        buffer.setSample (1, 0, 1.0f);
        stage.process (buffer, s);
        const auto expected = c.expectedHz > 0 ? reference (c.expectedHz, 64) : std::vector<double> (64, 0.0);
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR (buffer.getSample (1, i), c.expectedHz > 0 ? expected[(size_t) i] : (i == 0 ? 1.0 : 0.0), 1.0e-6)
                << c.cleanLowpass << " at " << i;
    }
}
