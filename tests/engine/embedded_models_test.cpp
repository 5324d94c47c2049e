/*
 * Exercises the embedded neural models at three levels: the image as loaded, the full ModelBank
 * with its amp and pedal choices, and one model driven directly. The loading test compares sample
 * rate and layer layout with embeddedTopology. The other two feed notes from guitarLikeInput and
 * demand output that is finite and loud enough to rule out a silent model.
 */
#include "engine/neural/ModelBank.h"

#include "support/NvmdTestImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A few plucked notes: decaying harmonic tones at guitar-like levels.
std::vector<float> guitarLikeInput (int n)
{
    std::vector<float> x ((size_t) n, 0.0f);
    const double notes[] = { 82.41, 146.83, 196.0, 329.63 };
    // Note k starts after k quarters of the buffer and rings on to the end, so later notes add to
    // earlier ones. For 6144 samples the notes begin at 0, 1536, 3072 and 4608.
    for (int k = 0; k < 4; ++k)
        for (int i = k * n / 4; i < n; ++i)
        {
            const double t = double (i - k * n / 4) / 48000.0;
            double v = 0.0;
            // Six harmonics weighted by 1 / h give a bright, string-like tone, and the exponential
            // lets it fall to about 37% in a third of a second.
            for (int h = 1; h <= 6; ++h)
                v += std::sin (2.0 * 3.141592653589793 * notes[k] * h * t) / h;
            x[(size_t) i] += float (0.25 * v * std::exp (-3.0 * t));
        }
    return x;
}
} // namespace

TEST (EmbeddedModels, EveryImageLoadsWithTheShippedTopology)
{
    const auto images = ModelBank::embeddedImages();
    const auto topology = embeddedTopology();
    for (int k = 0; k < ModelBank::slotCount; ++k)
    {
        SCOPED_TRACE (k);
        ASSERT_EQ (images[size_t (k)].size, 48832u);
        NeuralAmpModel model;
        std::string error;
        ASSERT_TRUE (model.load (images[size_t (k)].data, images[size_t (k)].size, &error)) << error;
        EXPECT_EQ (model.getSampleRate(), 48000);
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ (model.getLayers().size(), topology.size());
        for (size_t l = 0; l < topology.size(); ++l)
        {
            EXPECT_EQ (uint32_t (model.getLayers()[l].dilation), topology[l].first);
            EXPECT_EQ (uint32_t (model.getLayers()[l].kernelSize), topology[l].second);
        }
    }
}

// The full bank as the processor builds it: every slot loads, and every model gives a
// finite, audible response to a guitar-like input after priming.
TEST (EmbeddedModels, FullBankProducesFiniteAudibleOutput)
{
    ModelBank bank (false);
    for (int k = 0; k < ModelBank::slotCount; ++k)
        EXPECT_TRUE (bank.isSlotLoaded (k)) << k;
    bank.prepare (48000.0, 256);

    const int blocks = 24;
    const auto input = guitarLikeInput (256 * blocks);
    // Takes the processing call as an argument so that amps and pedals face the same checks. The
    // input runs on from block to block, which also tests the model memory carried between calls.
    auto run = [&] (auto&& processBlock)
    {
        double inEnergy = 0.0, outEnergy = 0.0;
        bool finite = true;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input.data() + b * 256, 256);
            processBlock (buffer);
            for (int i = 0; i < 256; ++i)
            {
                const float y = buffer.getSample (0, i);
                finite = finite && std::isfinite (y);
                outEnergy += double (y) * y;
                inEnergy += double (input[size_t (b * 256 + i)]) * input[size_t (b * 256 + i)];
                // Exact equality is fair because both channels receive identical samples and go
                // through the same arithmetic.
                EXPECT_EQ (y, buffer.getSample (1, i)); // both instances carry the same model
            }
        }
        EXPECT_TRUE (finite);
        // At least -40 dB relative to the input: a real response, not a silent model.
        EXPECT_GT (outEnergy, 1e-4 * inEnergy);
    };
    for (int amp = 1; amp <= 7; ++amp)
    {
        SCOPED_TRACE ("amp " + std::to_string (amp));
        run ([&] (auto& buffer) { bank.process (amp, buffer, 1.0f); });
    }
    for (int pedal : { 1, 4, 5, 6 })
        for (int tone : { 0, 6 })
        {
            SCOPED_TRACE ("pedal " + std::to_string (pedal) + " tone " + std::to_string (tone));
            run ([&] (auto& buffer) { bank.processSingle (pedal, buffer, 1.0f, 1.0f, tone); });
        }
}

// Slot 6 has no mapping: check it directly.
TEST (EmbeddedModels, UnmappedSlotModelResponds)
{
    const auto images = ModelBank::embeddedImages();
    auto model = createNeuralAmpModel (images[6].data, images[6].size);
    ASSERT_NE (model, nullptr);
    model->prime (64);
    auto x = guitarLikeInput (4800);
    // Input and output are the same array, so this also covers processing in place.
    model->process (x.data(), x.data(), int (x.size()));
    double energy = 0.0;
    for (float y : x)
    {
        ASSERT_TRUE (std::isfinite (y));
        energy += double (y) * y;
    }
    // The sum runs over 4800 samples, so the limit corresponds to an RMS level of about 0.00046.
    EXPECT_GT (energy, 1e-3);
}
