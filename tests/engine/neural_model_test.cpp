/*
 * Checks NVMD loading, priming, reset and inference of the neural amp model against images built
 * in memory, so no model file is needed. Small helpers build a valid image, damage one property of
 * it and hand it to load(), which must either accept it or fail with a fixed text. The inference
 * tests load an image, bring the model to a known state and compare the output with hand-computed
 * values, a second model or a scalar reference. Comparisons between two runs of the model are
 * exact to the bit, while those against the scalar reference allow a small relative error. Random
 * weights and signals come from fixed seeds, so both sides of a comparison get the same data.
 */
#include "engine/neural/NeuralAmpModel.h"

#include "support/NeuralReference.h"
#include "support/NvmdTestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
// Each pair is dilation, then kernel size. The three layers need rings of 3, 5 and 9 frames, and
// their table fills bytes 64 to 87 of an image, so the weights start at byte 88. Tests that edit a
// fixed byte depend on this.
const std::vector<LayerShape> smallTopology { { 1, 3 }, { 4, 2 }, { 2, 5 } };

// Another seed gives other weights in the same shape, which lets a test swap one image for another
// of equal size.
std::vector<uint8_t> smallImage (uint32_t seed = 7)
{
    return makeNvmdImage (smallTopology, randomNvmdWeights (smallTopology, seed, 0.5f));
}

// Seeding a new generator on each call makes equal arguments give equal signals, so separate
// renders can be compared sample for sample.
std::vector<float> randomSignal (int n, uint32_t seed, float amplitude)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> u (-amplitude, amplitude);
    std::vector<float> x ((std::size_t) n);
    for (auto& v : x)
        v = u (rng);
    return x;
}

// Byte offset of a layer's entry: a 64-byte header, then 8 bytes per layer with the dilation first
// and the kernel size 4 bytes in. Layer 2 starts at 64 + 8 x 2 = 80.
std::size_t layerTableAt (std::size_t layer) { return 64 + 8 * layer; }

struct BadImageCase
{
    // Names the case in a failure message through SCOPED_TRACE.
    const char* name;
    // A function and not the bytes themselves, so an image exists only while its own case runs;
    // the one with 65536 and 256 shapes alone is costly enough to load.
    std::function<std::vector<uint8_t>()> image;
    const char* error; // nullptr: the image must load
};

// Builds size, table and weights to agree even for a shape that load() must refuse, so that the
// shape is the only thing wrong with the image.
std::vector<uint8_t> withLayers (const std::vector<LayerShape>& layers)
{
    return makeNvmdImage (layers, randomNvmdWeights (layers, 3, 0.2f));
}

// Works on its own copy and does not reseal it. A case that changes bytes under the checksum
// therefore has to expect the checksum error or one that load() finds earlier.
std::vector<uint8_t> edited (std::function<void (std::vector<uint8_t>&)> edit, std::vector<uint8_t> image = smallImage())
{
    edit (image);
    return image;
}

// The weight count cannot be made inconsistent without also breaking the size, unless a
// layer's kernel claims fewer taps than the weights provide.
std::vector<uint8_t> weightsForAnotherKernel()
{
    auto image = withLayers ({ { 1, 3 } });
    // The table now says 2 taps while the weights were written for 3, which leaves 8 x 8 = 64
    // weights too many. The byte count of the image does not change.
    putU32 (image, layerTableAt (0) + 4, 2);
    // Without a new seal the edit could be reported as a checksum failure and the weight count
    // would go untested.
    resealNvmdImage (image);
    return image;
}

// The output gain is the last weight of an image. An extraNanAt of 0 means no extra NaN, so weight
// 0 cannot be chosen; index 20 lies past the 8 input projection weights, inside the first layer.
std::vector<uint8_t> outputGainImage (float gain, std::size_t extraNanAt = 0)
{
    auto weights = randomNvmdWeights (smallTopology, 5, 0.5f);
    weights.back() = gain;
    if (extraNanAt != 0)
        weights[extraNanAt] = std::numeric_limits<float>::quiet_NaN();
    return makeNvmdImage (smallTopology, weights);
}

// These texts are compared in full with what load() reports, so rewording a message there means
// changing it here too.
const char* truncated = "model is truncated";
const char* signature = "invalid NVMD signature";
const char* topology = "unsupported NVMD topology or version";
const char* sizeMismatch = "NVMD size does not match its header";
const char* checksum = "NVMD checksum failed";
const char* shape = "invalid NVMD convolution shape";
const char* weightCount = "NVMD weight count does not match its topology";
const char* coefficients = "NVMD contains invalid coefficients";

// Limits are tested from both sides: 128 layers load and 129 do not, and dilation 65536 with
// kernel 256 loads while 65537 or 257 does not. At 64 bytes the header is complete, so the error
// moves from truncation to size. The reserved bit flips without a reseal and still loads, so byte
// 45 is outside the checksum.
std::vector<BadImageCase> imageCases()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {
        { "valid", [] { return smallImage(); }, nullptr },
        { "63 bytes", [] { auto i = smallImage(); i.resize (63); return i; }, truncated },
        { "header only", [] { auto i = smallImage(); i.resize (64); return i; }, sizeMismatch },
        { "magic", [] { return edited ([] (auto& i) { i[3] = 'X'; }); }, signature },
        { "version 2", [] { return edited ([] (auto& i) { putU32 (i, 4, 2); }); }, topology },
        { "channels 4", [] { return edited ([] (auto& i) { putU32 (i, 12, 4); }); }, topology },
        { "head taps 8", [] { return edited ([] (auto& i) { putU32 (i, 20, 8); }); }, topology },
        { "0 layers", [] { return edited ([] (auto& i) { putU32 (i, 16, 0); }); }, topology },
        { "129 layers", [] { return withLayers (std::vector<LayerShape> (129, { 1, 1 })); }, topology },
        { "128 layers", [] { return withLayers (std::vector<LayerShape> (128, { 1, 1 })); }, nullptr },
        { "one byte more", [] { return edited ([] (auto& i) { i.push_back (0); }); }, sizeMismatch },
        { "one byte less", [] { return edited ([] (auto& i) { i.pop_back(); }); }, sizeMismatch },
        { "flipped body bit", [] { return edited ([] (auto& i) { i[200] ^= 0x10; }); }, checksum },
        { "flipped reserved bit", [] { return edited ([] (auto& i) { i[45] ^= 0x01; }); }, nullptr },
        { "dilation 65536, kernel 256", [] { return withLayers ({ { 65536, 256 } }); }, nullptr },
        { "dilation 65537", [] { return withLayers ({ { 1, 2 }, { 65537, 2 } }); }, shape },
        { "kernel 257", [] { return withLayers ({ { 1, 257 } }); }, shape },
        { "dilation 0", [] { return withLayers ({ { 0, 2 } }); }, shape },
        { "kernel 0", [] { return withLayers ({ { 1, 2 }, { 3, 0 } }); }, shape },
        // Bounded state: two layers of the largest shape would need over a gigabyte of rings.
        { "two largest layers", [] { return withLayers ({ { 65536, 256 }, { 65536, 256 } }); }, shape },
        { "weight count", [] { return weightsForAnotherKernel(); }, weightCount },
        { "output gain +inf", [] { return outputGainImage (inf); }, coefficients },
        { "output gain -inf", [] { return outputGainImage (-inf); }, coefficients },
        { "output gain NaN", [] { return outputGainImage (std::numeric_limits<float>::quiet_NaN()); }, coefficients },
        { "NaN in a layer weight", [] { return outputGainImage (1.0f, 20); }, nullptr },
    };
}
} // namespace

TEST (NeuralAmpModelLoad, BadImagesFailWithTheirText)
{
    for (const auto& c : imageCases())
    {
        SCOPED_TRACE (c.name);
        const auto image = c.image();
        NeuralAmpModel model;
        // The marker shows that a successful load leaves the caller's error string alone.
        std::string error = "untouched";
        const bool ok = model.load (image.data(), image.size(), &error);
        EXPECT_EQ (ok, c.error == nullptr);
        EXPECT_EQ (model.isValid(), ok);
        EXPECT_EQ (error, c.error != nullptr ? c.error : "untouched");
    }
}

TEST (NeuralAmpModelLoad, NoDataIsTruncatedAndAFailedLoadDiscardsTheOldModel)
{
    NeuralAmpModel model;
    std::string error;
    EXPECT_FALSE (model.load (nullptr, 0, &error));
    EXPECT_EQ (error, truncated);

    // The last argument is the sample rate stored in the image, which the model has to report back
    // instead of a fixed 48000.
    const auto image = makeNvmdImage (smallTopology, randomNvmdWeights (smallTopology, 1, 0.5f), 44100);
    ASSERT_TRUE (model.load (image.data(), image.size()));
    EXPECT_EQ (model.getSampleRate(), 44100);
    ASSERT_EQ (model.getLayers().size(), smallTopology.size());
    // A ring holds dilation x (kernel - 1) + 1 frames: 2 x (5 - 1) + 1 = 9 for the third layer.
    EXPECT_EQ (model.getLayers()[2].ringLength, 2 * 4 + 1);

    auto bad = image;
    // Byte 100 is in the fourth weight, since the weights start at byte 88, so the header and the
    // table stay valid and the load fails late.
    bad[100] ^= 1;
    EXPECT_FALSE (model.load (bad.data(), bad.size()));
    EXPECT_FALSE (model.isValid());
    EXPECT_TRUE (model.getLayers().empty());
}

TEST (NeuralAmpModelLoad, EmbeddedTopologyHasItsSizesAndWarmUp)
{
    const auto layers = embeddedTopology();
    EXPECT_EQ (nvmdWeightCount (layers), 12146u);
    const auto image = makeNvmdImage (layers, randomNvmdWeights (layers, 2, 0.1f));
    // 64 header bytes, 23 layers x 8 table bytes and 12146 weights x 4 bytes: 64 + 184 + 48584 =
    // 48832.
    EXPECT_EQ (image.size(), 48832u);
    NeuralAmpModel model;
    ASSERT_TRUE (model.load (image.data(), image.size()));
    // Priming feeds twice this length, here 12694 samples of silence.
    EXPECT_EQ (model.warmUpLength(), 6347);
}

// One layer of kernel size 1 sees only the frame just stored: the output depends on the
// current input alone. Weights chosen so the result is easy to compute by hand.
TEST (NeuralAmpModelInference, KernelSizeOneReadsOnlyTheNewestFrame)
{
    // With a single tap the dilation of 7 has nothing to reach back to, so the ring shrinks to one
    // frame.
    const std::vector<LayerShape> layers { { 7, 1 } };
    std::vector<float> w (nvmdWeightCount (layers), 0.0f);
    w[0] = 1.0f;      // input projection, channel 0
    w[8] = 2.0f;      // conv weight out 0, in 0, tap 0
    // Skips the 8 input projection weights, the layer's 8 x 8 x 1 convolution weights and its 88
    // remaining weights, which stay zero. The head follows with 8 channels x 16 taps = 128
    // weights, then the output bias and the output gain.
    const std::size_t head = 8 + 64 + 88;
    // Taps are stored oldest first within a channel, so index 15 of 0 to 15 is the newest.
    w[head + 15] = 1.0f; // head weight channel 0, newest tap
    w[head + 128] = 0.25f; // output bias
    w[head + 129] = 0.5f;  // output gain
    const auto image = makeNvmdImage (layers, w);

    NeuralAmpModel model;
    ASSERT_TRUE (model.load (image.data(), image.size()));
    EXPECT_EQ (model.getLayers()[0].ringLength, 1);
    const float input[] = { 1.0f, -1.0f, 3.0f, 0.0f };
    float output[4];
    model.process (input, output, 4);
    // y = (0.25 + leaky (2 x)) * 0.5
    EXPECT_FLOAT_EQ (output[0], (0.25f + 2.0f) * 0.5f);
    // The input -1 becomes -2 after the convolution, and the leaky slope of 0.01 turns that into
    // -0.02.
    EXPECT_FLOAT_EQ (output[1], (0.25f - 0.02f) * 0.5f);
    EXPECT_FLOAT_EQ (output[2], (0.25f + 6.0f) * 0.5f);
    // The 3.0 just before must leave no trace: a zero input gives the bias times the gain, 0.125.
    EXPECT_FLOAT_EQ (output[3], 0.25f * 0.5f);
}

TEST (NeuralAmpModelInference, ZeroBiasesGiveSilenceAfterReset)
{
    const auto layers = embeddedTopology();
    // The last argument zeroes the biases. A model without them turns silence into exact zeros, so
    // a nonzero sample can only come from noise that reset() left behind.
    const auto image = makeNvmdImage (layers, randomNvmdWeights (layers, 11, 0.3f, true));
    NeuralAmpModel model;
    ASSERT_TRUE (model.load (image.data(), image.size()));
    auto noise = randomSignal (500, 1, 1.0f);
    model.process (noise.data(), noise.data(), 500);
    model.reset();
    // The output starts at 1 so that samples process() fails to write are caught as well.
    std::vector<float> silence (300, 0.0f), out (300, 1.0f);
    model.process (silence.data(), out.data(), 300);
    for (float y : out)
        ASSERT_EQ (y, 0.0f);
}

TEST (NeuralAmpModelPrime, TwiceEqualsOnceWhateverTheBlockSize)
{
    const auto image = smallImage (21);
    const auto signal = randomSignal (400, 4, 0.8f);
    // Each render starts from a newly loaded model with the same noise in its rings, so the
    // results can differ only through the prepare step.
    auto render = [&] (std::function<void (NeuralAmpModel&)> prepare)
    {
        NeuralAmpModel model;
        EXPECT_TRUE (model.load (image.data(), image.size()));
        auto noise = randomSignal (100, 9, 1.0f);
        model.process (noise.data(), noise.data(), 100); // state that priming must discard
        prepare (model);
        std::vector<float> out (signal.size());
        model.process (signal.data(), out.data(), int (signal.size()));
        return out;
    };
    const auto once = render ([] (NeuralAmpModel& m) { m.prime (64); });
    EXPECT_EQ (once, render ([] (NeuralAmpModel& m) { m.prime (64); m.prime (64); }));
    // A block size of 0 must still run the whole warm-up.
    EXPECT_EQ (once, render ([] (NeuralAmpModel& m) { m.prime (0); }));
    EXPECT_EQ (once, render ([] (NeuralAmpModel& m) { m.prime (7); }));

    // Warm-up is exactly 2 x L samples of silence fed after a reset.
    const auto manual = render ([] (NeuralAmpModel& m)
    {
        m.reset();
        std::vector<float> zeros (size_t (2 * m.warmUpLength()), 0.0f);
        m.process (zeros.data(), zeros.data(), int (zeros.size()));
    });
    EXPECT_EQ (once, manual);
}

// After playing, returning to silence gives exactly the primed model's answer; a model that
// was never primed (here: another image loaded over a primed one) is cleared instead.
TEST (NeuralAmpModelPrime, ReturnToSilenceRestoresThePrimedState)
{
    const auto image = smallImage (21);
    const auto signal = randomSignal (400, 4, 0.8f);
    auto render = [&] (NeuralAmpModel& model)
    {
        std::vector<float> out (signal.size());
        model.process (signal.data(), out.data(), int (out.size()));
        return out;
    };

    NeuralAmpModel primed, played;
    ASSERT_TRUE (primed.load (image.data(), image.size()));
    ASSERT_TRUE (played.load (image.data(), image.size()));
    primed.prime (64);
    played.prime (64);
    // Moves the played model away from its primed state; the other one stays primed as the
    // yardstick.
    auto noise = randomSignal (300, 9, 1.0f);
    played.process (noise.data(), noise.data(), 300);
    played.returnToSilence();
    EXPECT_EQ (render (primed), render (played));

    const auto other = smallImage (22);
    NeuralAmpModel cleared, reloaded;
    ASSERT_TRUE (cleared.load (other.data(), other.size()));
    ASSERT_TRUE (reloaded.load (image.data(), image.size()));
    reloaded.prime (64);
    // The state saved by priming belongs to the first image. If it outlived this load,
    // returnToSilence() would put the old model's rings under the new weights.
    ASSERT_TRUE (reloaded.load (other.data(), other.size()));
    reloaded.returnToSilence();
    EXPECT_EQ (render (cleared), render (reloaded));
}

// Warming a model's memory ahead of a switch must leave its running state alone: the output
// after any set of pieces (odd, overlapping, out of range) is the untouched model's.
TEST (NeuralAmpModelTouch, ReadingItsMemoryLeavesTheOutputAlone)
{
    const auto image = smallImage (33);
    const auto signal = randomSignal (300, 5, 0.8f);
    auto render = [&] (const std::vector<std::pair<float, float>>& pieces)
    {
        NeuralAmpModel model;
        EXPECT_TRUE (model.load (image.data(), image.size()));
        model.prime (64);
        std::vector<float> out (signal.size());
        // The first half fills the rings, so the touches happen in the middle of a running signal
        // and the second half would reveal a changed state.
        model.process (signal.data(), out.data(), 150);
        for (const auto& [from, to] : pieces)
            model.touchMemory (from, to);
        model.process (signal.data() + 150, out.data() + 150, 150);
        return out;
    };
    const auto untouched = render ({});
    EXPECT_EQ (untouched, render ({ { 0.0f, 1.0f } }));
    EXPECT_EQ (untouched, render ({ { 0.0f, 0.3f }, { 0.3f, 0.31f }, { 0.2f, 0.9f }, { 0.9f, 1.0f } }));
    // Pieces beyond 0 to 1, reversed and empty.
    EXPECT_EQ (untouched, render ({ { -1.0f, 2.0f }, { 0.7f, 0.1f }, { 0.5f, 0.5f } }));
}

TEST (NeuralAmpModelProcess, InvalidModelAndEmptyCountsLeaveTheOutput)
{
    float out[3] = { 5.0f, 6.0f, 7.0f };
    const float in[3] = { 0.1f, 0.2f, 0.3f };
    NeuralAmpModel unloaded;
    unloaded.process (in, out, 3);
    // Priming an unloaded model must return without effect.
    unloaded.prime (16);
    EXPECT_EQ (out[0], 5.0f);

    NeuralAmpModel failed;
    auto bad = smallImage();
    bad[0] = 'X';
    EXPECT_FALSE (failed.load (bad.data(), bad.size()));
    failed.process (in, out, 3);
    EXPECT_EQ (out[1], 6.0f);

    NeuralAmpModel model;
    const auto image = smallImage();
    ASSERT_TRUE (model.load (image.data(), image.size()));
    // A zero count, a negative count and a null input each have to leave the output as it was.
    model.process (in, out, 0);
    model.process (in, out, -2);
    model.process (nullptr, out, 3);
    EXPECT_EQ (out[2], 7.0f);
}

// The engine's kernels against the plain scalar reference, on random models of several
// shapes (long dilations, kernel 1, the shipped topology), sample by sample over blocks.
TEST (NeuralAmpModelKernels, MatchTheScalarReference)
{
    const std::vector<std::vector<LayerShape>> topologies {
        smallTopology,
        { { 1, 1 } },
        { { 300, 2 }, { 1, 1 }, { 5, 9 } },
        embeddedTopology(),
    };
    using Kernel = NeuralAmpModel::Kernel;
    for (Kernel kernel : { Kernel::portable, Kernel::avx2, Kernel::avx512 })
    {
        // A kernel that cannot run here is skipped, so a passing run covers only the available
        // ones.
        if (! NeuralAmpModel::isKernelAvailable (kernel))
            continue;
        for (std::size_t t = 0; t < topologies.size(); ++t)
        {
            SCOPED_TRACE ("topology " + std::to_string (t) + " kernel " + std::to_string (int (kernel)));
            const auto image = makeNvmdImage (topologies[t], randomNvmdWeights (topologies[t], uint32_t (40 + t), 0.4f));
            NeuralAmpModel model;
            ASSERT_TRUE (model.load (image.data(), image.size()));
            // Chosen after loading, so that the kernel under test is the one that processes.
            model.setKernel (kernel);
            EXPECT_EQ (model.getKernel(), kernel);
            NeuralReference reference (image);

            const int n = 3000;
            auto input = randomSignal (n, uint32_t (t), 1.5f);
            std::vector<float> expected (n), actual (input);
            double energy = 0.0;
            for (int i = 0; i < n; ++i)
            {
                expected[size_t (i)] = reference.process (input[size_t (i)]);
                energy += double (expected[size_t (i)]) * expected[size_t (i)];
            }
            // Blocks grow as 1, 3, 7, 15 and so on, which gives odd lengths and starts at many
            // ring positions. The first ten cover 2036 samples, and the eleventh is cut from 2047
            // to the remaining 964.
            for (int start = 0, block = 1; start < n; start += block, block = block * 2 + 1)
            {
                const int count = std::min (block, n - start);
                model.process (actual.data() + start, actual.data() + start, count); // in place
            }
            const double rms = std::sqrt (energy / n);
            // The limit below scales with the signal level, so a nearly silent reference would
            // make it meaningless.
            ASSERT_GT (rms, 1e-3);
            double worst = 0.0;
            for (int i = 0; i < n; ++i)
                worst = std::max (worst, std::abs (double (actual[size_t (i)]) - expected[size_t (i)]));
            // Relative to the level and not exact, because vector kernels may round differently
            // from the scalar sum.
            EXPECT_LT (worst, 1e-5 * rms) << "rms " << rms;
        }
    }
}
