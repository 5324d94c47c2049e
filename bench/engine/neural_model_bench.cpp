/*
 * Measures the neural amp models at several levels: one model per kernel, a scalar reference, bank
 * preparation, a bank's amp at different stream rates, and the rate bridge alone. The kernel and
 * reference runs load the same embedded image and take the same input from `guitarBlock`, so their
 * times compare directly. Models are loaded and primed before the timed loop, except where
 * preparation itself is the subject.
 */
#include "engine/neural/ModelBank.h"

#include "bench/support/BenchSignals.h"
#include "tests/engine/support/NeuralReference.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

// Two sines at about 82 Hz and 245 Hz (0.0107 × 48000 / 2π ≈ 81.7); the peak cannot exceed 0.3 ×
// 1.3 = 0.39.
std::vector<float> guitarBlock()
{
    std::vector<float> x (blockSize);
    for (int i = 0; i < blockSize; ++i)
        x[size_t (i)] = 0.3f * float (std::sin (0.0107 * i) + 0.3 * std::sin (0.0321 * i));
    return x;
}

void runEngineModel (benchmark::State& state, NeuralAmpModel::Kernel kernel)
{
    const auto image = ModelBank::embeddedImages()[2];
    NeuralAmpModel model;
    // A kernel this machine lacks is reported as skipped, so the remaining benchmarks still run.
    if (! model.load (image.data, image.size) || ! NeuralAmpModel::isKernelAvailable (kernel))
    {
        state.SkipWithError ("model or kernel not available");
        return;
    }
    model.setKernel (kernel);
    model.prime (blockSize);
    const auto input = guitarBlock();
    std::vector<float> output (blockSize);
    for (auto _ : state)
    {
        model.process (input.data(), output.data(), blockSize);
        benchmark::DoNotOptimize (output.data());
    }
    reportRealtimeFraction (state, blockSize, sampleRate);
}
} // namespace

static void BM_NeuralAmpModelAvx512 (benchmark::State& state) { runEngineModel (state, NeuralAmpModel::Kernel::avx512); }
static void BM_NeuralAmpModelAvx2 (benchmark::State& state) { runEngineModel (state, NeuralAmpModel::Kernel::avx2); }
static void BM_NeuralAmpModelPortable (benchmark::State& state) { runEngineModel (state, NeuralAmpModel::Kernel::portable); }

static void BM_NeuralAmpModelScalarReference (benchmark::State& state)
{
    const auto image = ModelBank::embeddedImages()[2];
    const auto* bytes = static_cast<const uint8_t*> (image.data);
    NeuralReference reference (std::vector<uint8_t> (bytes, bytes + image.size));
    const auto input = guitarBlock();
    std::vector<float> output (blockSize);
    for (auto _ : state)
    {
        // The reference takes one sample per call, whereas the engine model gets the whole block
        // at once.
        for (int i = 0; i < blockSize; ++i)
            output[size_t (i)] = reference.process (input[size_t (i)]);
        benchmark::DoNotOptimize (output.data());
    }
    reportRealtimeFraction (state, blockSize, sampleRate);
}

BENCHMARK (BM_NeuralAmpModelAvx512)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelAvx2)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelPortable)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelScalarReference)->MinTime (1.0);

// Priming every instance of a bank, as prepareToPlay does: the full bank (amps and pedals)
// and a pedal-board slot's pedal-only bank, at the models' rate and with rate bridges.
static void BM_ModelBankPrepare (benchmark::State& state)
{
    ModelBank bank (state.range (0) != 0);
    for (auto _ : state)
        bank.prepare ((double) state.range (1), blockSize);
}

// The product gives four runs: each kind of bank at each of the two rates.
BENCHMARK (BM_ModelBankPrepare)->ArgsProduct ({ { 0, 1 }, { 48000, 44100 } })->Unit (benchmark::kMillisecond);

// One amp model on a stereo block of distinct channels at a stream rate of range(0) Hz:
// at 48 kHz the model alone, elsewhere inside its rate bridge.
static void BM_ModelBankAmpAtStreamRate (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    ModelBank bank (false);
    bank.prepare (rate, blockSize);
    const auto input = guitarBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        // The buffer is processed in place, so the input is written afresh each time; otherwise
        // the model would be fed its own output.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, input[size_t (i)] * (c == 0 ? 1.0f : 0.9f));
        bank.process (1, buffer, 1.0f);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // The time allowed depends on the stream rate: 256 samples last 5.33 ms at 48 kHz but only
    // 2.67 ms at 96 kHz.
    reportRealtimeFraction (state, blockSize, rate);
    state.counters["latency_samples"] = bank.getLatencySamples();
}

BENCHMARK (BM_ModelBankAmpAtStreamRate)->Arg (44100)->Arg (48000)->Arg (96000)->MinTime (1.0);

// The rate bridge's own cost: both converters on a stereo block, with nothing between them.
static void BM_ModelRateBridge (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    ModelRateBridge bridge;
    bridge.prepare (rate, sampleRate, blockSize);
    const auto input = guitarBlock();
    std::vector<float> left (blockSize), right (blockSize);
    const float* in[2] = { input.data(), input.data() };
    float* out[2] = { left.data(), right.data() };
    for (auto _ : state)
    {
        // The empty callback leaves the converted audio untouched. Both inputs point to the same
        // block, but the outputs need separate buffers.
        bridge.process (in, out, blockSize, [] (float* const*, int) noexcept {});
        benchmark::DoNotOptimize (left.data());
    }
    reportRealtimeFraction (state, blockSize, rate);
}

BENCHMARK (BM_ModelRateBridge)->Arg (44100)->Arg (96000)->MinTime (1.0);
