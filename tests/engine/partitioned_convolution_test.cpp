/*
 * Checks a partitioned convolver against a plain convolution of random signals. Each case prepares
 * one convolver, feeds it two different channels in a repeating pattern of block sizes, and
 * compares the output at the same sample index, so any added latency would fail. A second pass
 * after a reset must meet the same reference.
 */
#include "engine/cabinet/PartitionedConvolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// The fixed seed repeats the same samples on each run. With a decay of 4 / n the envelope falls to
// about e^-4, or 0.018, by the last sample.
std::vector<float> noise (int n, unsigned seed, float decay = 0.0f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = u (random) * std::exp (-decay * (float) i);
    return x;
}

// The linear convolution, in double precision.
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<double> y (x.size(), 0.0);
    // k <= n treats the input before sample 0 as silence. What rings on past the input's end is
    // cut, as y is only as long as x.
    for (size_t n = 0; n < x.size(); ++n)
        for (size_t k = 0; k < h.size() && k <= n; ++k)
            y[n] += (double) h[k] * x[n - k];
    return y;
}

struct Case
{
    int responseLength;
    int maxBlockSize;
    std::vector<int> blocks; // host block sizes, repeated
    // Whether this response and block size must lead to a tail partition size above 0.
    bool hasTail;
};
} // namespace

// Every partitioning the responses and block sizes lead to, with host blocks of the
// prepared size, shorter ones and ones that cross partition edges, gives the direct
// convolution on both channels within -100 dB of the signal's peak; a reset starts afresh.
TEST (PartitionedConvolution, MatchesTheDirectConvolution)
{
    // The mixed patterns drift out of step with the prepared size and back in: 64 + 17 + 47 = 128,
    // for instance.
    const Case cases[] = {
        { 1, 64, { 64 }, false },
        { 300, 128, { 128 }, false },
        { 9542, 128, { 128 }, true },
        { 9542, 64, { 64, 17, 47 }, true },
        { 12000, 256, { 256, 100, 37, 119 }, true },
        { 12000, 128, { 128, 1, 127 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "response " << c.responseLength << ", blocks of at most " << c.maxBlockSize);
        const auto h = noise (c.responseLength, 7, 4.0f / (float) c.responseLength);
        // The 3000 samples beyond the response's length let its last taps reach the output.
        const int length = c.responseLength + 3000;
        const auto left = noise (length, 11), right = noise (length, 13);
        const auto wantLeft = directConvolution (left, h), wantRight = directConvolution (right, h);

        PartitionedConvolution convolution;
        convolution.prepare (h.data(), (int) h.size(), c.maxBlockSize);
        EXPECT_EQ (convolution.getTailPartitionSize() > 0, c.hasTail);

        for (int pass = 0; pass < 2; ++pass)
        {
            // The convolver works in place, so each pass needs fresh copies of the input.
            std::vector<float> outLeft = left, outRight = right;
            for (int start = 0, b = 0; start < length; ++b)
            {
                const int n = std::min (c.blocks[(size_t) b % c.blocks.size()], length - start);
                float* channels[] = { outLeft.data() + start, outRight.data() + start };
                convolution.process (channels, 2, n);
                start += n;
            }
            double peak = 0.0, error = 0.0;
            for (int i = 0; i < length; ++i)
            {
                peak = std::max ({ peak, std::abs (wantLeft[(size_t) i]), std::abs (wantRight[(size_t) i]) });
                error = std::max ({ error, std::abs (outLeft[(size_t) i] - wantLeft[(size_t) i]),
                                    std::abs (outRight[(size_t) i] - wantRight[(size_t) i]) });
            }
            EXPECT_LT (error, 1.0e-5 * peak) << "pass " << pass;
            // Without this the second pass would begin with the first one's history still
            // sounding.
            convolution.reset();
        }
    }
}
