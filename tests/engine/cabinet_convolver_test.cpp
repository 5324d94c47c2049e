/*
 * Compares the microphone convolver with a slow direct calculation. Noise runs in blocks through a
 * CabinetConvolver that holds a synthetic grid, and the output is set against convolveAt using a
 * response that blendedResponse interpolates from the same grid sources. The convolver works in
 * place, so the comparing tests keep the untouched input beside the output. The remaining cases
 * cover the fade between two microphone models, and what comes out when the chosen set is unusable
 * or the input holds NaN and infinity.
 */
#include "engine/cabinet/CabinetConvolver.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hsAudio;

namespace
{
constexpr double rate = 48000.0;

std::shared_ptr<const MicGridSet> syntheticGrid()
{
    // Built once and kept for the whole run, so the convolver and the reference calculation draw
    // on the same responses.
    static const testSupport::SyntheticCabinets cabinets;
    return getMicGridSet (rate, cabinets.sources());
}

// Two different noise channels.
juce::AudioBuffer<float> noiseInput (int length, int seed)
{
    // The fixed seed makes a failure repeatable. Samples lie between -0.5 and 0.5.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

// The response a microphone should hear, blended here from the grid directly.
std::vector<double> blendedResponse (const MicGridCabinet& cab, int model, float position, float distance)
{
    // The grid has six positions and three distances. Position 0.3 gives p = 1.5 and distance 0.6
    // gives d = 1.2, so the four weights are 0.4 and 0.4 at distance 1, and 0.1 and 0.1 at
    // distance 2.
    const double p = position * 5.0, d = distance * 2.0;
    // The cell index stops one short of the last grid point so that the + 1 neighbours exist.
    // Position 1.0 gives p0 = 4 and fp = 1, which puts the whole weight on point 5.
    const int p0 = std::min ((int) p, 4), d0 = std::min ((int) d, 1);
    const double fp = p - p0, fd = d - d0;
    std::vector<double> ir ((size_t) cab.irLength, 0.0);
    const auto add = [&] (int dd, int pp, double w)
    {
        const float* r = cab.response (MicGridCabinet::responseIndex (model, dd, pp));
        for (int i = 0; i < cab.irLength; ++i)
            ir[(size_t) i] += w * r[i];
    };
    add (d0, p0, (1 - fd) * (1 - fp));
    add (d0, p0 + 1, (1 - fd) * fp);
    add (d0 + 1, p0, fd * (1 - fp));
    add (d0 + 1, p0 + 1, fd * fp);
    return ir;
}

// Plain causal convolution of one channel, sample n.
double convolveAt (const std::vector<double>& ir, const float* x, int n)
{
    double sum = 0.0;
    // Input before sample 0 counts as silence, so the reference matches only a convolver that
    // starts with an empty history.
    for (int k = 0; k < (int) ir.size() && k <= n; ++k)
        sum += ir[(size_t) k] * x[n - k];
    return sum;
}

void processInBlocks (CabinetConvolver& convolver, juce::AudioBuffer<float>& buffer, const MicStudioSettings& settings, int blockSize)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, buffer.getNumSamples() - start);
        // The block refers to the caller's samples and copies nothing, so results land in buffer
        // itself. The last block may be shorter: 2500 samples in blocks of 128 end with one of 68.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        convolver.process (block, settings);
    }
}

std::unique_ptr<CabinetConvolver> makeConvolver()
{
    auto convolver = std::make_unique<CabinetConvolver>();
    // The second set is the one cabMicSource selects. It stays null here, and
    // UnusableSetOrNonFiniteInput relies on that.
    convolver->setGridSets (syntheticGrid(), nullptr);
    convolver->setSampleRate (rate);
    convolver->reset();
    return convolver;
}

MicSettings mic (bool on, int type, float position, float distance, float level, float pan, bool phase = false)
{
    // The values follow the member order of MicSettings, so phase moves from the last argument to
    // second place, and the fourth member is held at 0.
    return { on, phase, type, 0, position, distance, level, pan };
}

struct ExpectedMic
{
    double gain, left, right; // linear gain with sign, pan gains
};
} // namespace

TEST (CabinetConvolver, MatchesAPlainConvolutionOfTheBlendedResponses)
{
    struct Case
    {
        const char* what;
        MicSettings a, b;
        ExpectedMic expectA, expectB;
        // The same signal on both channels but for a stretch early on: the dot products are
        // shared while the channels' last response length of input is alike.
        bool monoThatParts = false;
    };
    // The pan gains run linearly between three points. The near and far side have 1 and 1 at pan
    // 0, 1.2797 and 0.5734 at 25, and 1.4125 and 0 at 50. Pan 20 is 0.8 of the way to the first
    // point, so left is 0.659 and right 1.224. Pan -35 keeps 0.6 of the 25 point, so left is 1.333
    // and right 0.344. An inverted microphone has a negative gain: +2 dB becomes -1.2589.
    const Case cases[] = {
        { "both microphones", mic (true, 3, 0.3f, 0.6f, -6.0f, 20.0f), mic (true, 8, 0.9f, 0.1f, 2.0f, -35.0f, true),
          { 0.5011872, 1.0 - 0.4265672 * 0.8, 1.0 + 0.2797015 * 0.8 },
          { -1.2589254, 1.4125375 + (1.2797015 - 1.4125375) * 0.6, 0.5734328 * 0.6 } },
        { "second microphone off", mic (true, 5, 0.55f, 0.35f, 0.0f, 0.0f), mic (false, 8, 0.7f, 0.25f, 0.0f, 0.0f),
          { 1.0, 1.0, 1.0 }, { 0.0, 1.0, 1.0 } },
        { "inverted, -60 dB plays at -40 dB", mic (true, 0, 0.4f, 0.5f, -60.0f, 0.0f, true), mic (false, 1, 0.0f, 0.0f, 0.0f, 0.0f),
          { -0.01, 1.0, 1.0 }, { 0.0, 1.0, 1.0 } },
        { "pan -50 is the left side only at +3 dB", mic (false, 2, 0.1f, 0.9f, 0.0f, 0.0f), mic (true, 10, 1.0f, 1.0f, 0.0f, -50.0f),
          { 0.0, 1.0, 1.0 }, { 1.0, 1.4125375, 0.0 } },
        { "both microphones, a mono input that parts for a while", mic (true, 3, 0.3f, 0.6f, -6.0f, 20.0f),
          mic (true, 8, 0.9f, 0.1f, 2.0f, -35.0f, true), { 0.5011872, 1.0 - 0.4265672 * 0.8, 1.0 + 0.2797015 * 0.8 },
          { -1.2589254, 1.4125375 + (1.2797015 - 1.4125375) * 0.6, 0.5734328 * 0.6 }, true },
    };

    const auto grid = syntheticGrid();
    ASSERT_NE (grid, nullptr);
    // This index must equal settings.bank below, or the reference describes another cabinet.
    const auto& cab = grid->cabinets[2];
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int length = c.monoThatParts ? 5000 : 2500;
        auto input = noiseInput (length, 11);
        // The channels differ only in samples 300 to 399. Separate dot products must take over
        // there without losing the earlier input, and sharing may resume only once those samples
        // have left the response length.
        if (c.monoThatParts)
            for (int n = 0; n < length; ++n)
                if (n < 300 || n >= 400)
                    input.setSample (1, n, input.getSample (0, n));
        auto output = input;
        auto convolver = makeConvolver();
        MicStudioSettings settings;
        settings.cabMicMode = true;
        settings.bank = 2;
        settings.micA = c.a;
        settings.micB = c.b;
        processInBlocks (*convolver, output, settings, 128);

        const auto irA = blendedResponse (cab, c.a.type, c.a.position, c.a.distance);
        const auto irB = blendedResponse (cab, c.b.type, c.b.position, c.b.distance);
        // Direct convolution is slow, so every seventh sample is checked. Since 7 and 128 have no
        // common factor, the checks still reach every position within a block.
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; n += 7)
            {
                const float* x = input.getReadPointer (ch);
                const double expected = c.expectA.gain * (ch == 0 ? c.expectA.left : c.expectA.right) * convolveAt (irA, x, n)
                                        + c.expectB.gain * (ch == 0 ? c.expectB.left : c.expectB.right) * convolveAt (irB, x, n);
                // The fixed part of the tolerance covers samples near zero, where a purely
                // relative limit would fail on float rounding.
                ASSERT_NEAR (output.getSample (ch, n), expected, 2.0e-5 + 1.0e-4 * std::abs (expected)) << "channel " << ch << " sample " << n;
            }
    }
}

TEST (CabinetConvolver, ModelChangeCrossFadesOver16Milliseconds)
{
    const auto grid = syntheticGrid();
    const auto& cab = grid->cabinets[0];
    const int before = 3000, after = 2000;
    auto input = noiseInput (before + after, 5);
    auto output = input;

    MicStudioSettings settings;
    settings.cabMicMode = true;
    settings.bank = 0;
    settings.micA = mic (true, 1, 0.2f, 0.2f, 0.0f, 0.0f);
    // With the second microphone off and the first at 0 dB and centre pan, the output is the plain
    // convolution, with no gain to account for.
    settings.micB = mic (false, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    auto convolver = makeConvolver();
    juce::AudioBuffer<float> first (output.getArrayOfWritePointers(), 2, 0, before);
    processInBlocks (*convolver, first, settings, 100);
    settings.micA.type = 7;
    juce::AudioBuffer<float> second (output.getArrayOfWritePointers(), 2, before, after);
    // The same convolver goes on, so the new model starts with the input history gathered during
    // the first part.
    processInBlocks (*convolver, second, settings, 100);

    const auto oldIr = blendedResponse (cab, 1, 0.2f, 0.2f);
    const auto newIr = blendedResponse (cab, 7, 0.2f, 0.2f);
    const float* x = input.getReadPointer (0);
    const auto distanceTo = [&] (const std::vector<double>& ir, int n) { return std::abs (output.getSample (0, n) - convolveAt (ir, x, n)); };
    const auto scale = [&] (int n) { return std::abs (convolveAt (oldIr, x, n) - convolveAt (newIr, x, n)); };

    const int fade = (int) (0.016 * rate); // 768 samples
    // Up to the first refresh the old response plays; after the ramp (and one refresh), the new.
    for (int n = before; n < before + 20; ++n)
        EXPECT_NEAR (distanceTo (oldIr, n), 0.0, 1.0e-4);
    for (int n = before + fade + 32; n < before + after; n += 5)
        EXPECT_NEAR (distanceTo (newIr, n), 0.0, 1.0e-4);
    // Half-way it is between the two.
    int between = 0, checked = 0;
    // These 64 samples surround the middle of the fade, where the output lies about half of scale
    // away from each response. More than 48 must be clearly apart from both. Not all are required,
    // because rounding can decide where the two responses give nearly the same value.
    for (int n = before + fade / 2 - 32; n < before + fade / 2 + 32; ++n, ++checked)
        between += (distanceTo (oldIr, n) > 0.2 * scale (n) && distanceTo (newIr, n) > 0.2 * scale (n)) ? 1 : 0;
    EXPECT_GT (between, checked * 3 / 4);
}

TEST (CabinetConvolver, UnusableSetOrNonFiniteInput)
{
    auto convolver = makeConvolver();
    MicStudioSettings settings;
    settings.cabMicMode = true;
    settings.bank = 5; // outside the five cabinets
    auto buffer = noiseInput (256, 1);
    convolver->process (buffer, settings);
    // An unusable choice gives silence, not the dry input, which was noise before the call.
    EXPECT_TRUE (buffer.hasBeenCleared());
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    settings.bank = 1;
    settings.cabMicSource = true; // the reference set is empty
    buffer = noiseInput (256, 1);
    convolver->process (buffer, settings);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    settings.cabMicSource = false;
    buffer = noiseInput (4096, 2);
    // The bad values alternate between the channels, and both channels receive NaN as well as
    // infinity. A single one left in the history would spoil the output for a whole response
    // length, so the entire buffer is checked.
    for (int i = 0; i < 64; ++i)
        buffer.setSample (i % 2, i, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity());
    convolver->process (buffer, settings);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    // Staying finite is not enough: the good samples must still be heard, so muting the whole
    // block would fail.
    EXPECT_GT (buffer.getMagnitude (0, 4096), 0.0f);
}
