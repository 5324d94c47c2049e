#include "engine/neural/ModelBank.h"

#include "tests/engine/support/NeuralReference.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

std::vector<float> guitarBlock()
{
    std::vector<float> x (blockSize);
    for (int i = 0; i < blockSize; ++i)
        x[size_t (i)] = 0.3f * float (std::sin (0.0107 * i) + 0.3 * std::sin (0.0321 * i));
    return x;
}

// "realtime" is seconds of 48 kHz audio per second of one core: the real-time factor.
void setRealTimeCounter (benchmark::State& state)
{
    state.counters["realtime"] = benchmark::Counter (double (state.iterations()) * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void runEngineModel (benchmark::State& state, NeuralAmpModel::Kernel kernel)
{
    const auto image = ModelBank::embeddedImages()[2];
    NeuralAmpModel model;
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
    setRealTimeCounter (state);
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
        for (int i = 0; i < blockSize; ++i)
            output[size_t (i)] = reference.process (input[size_t (i)]);
        benchmark::DoNotOptimize (output.data());
    }
    setRealTimeCounter (state);
}

BENCHMARK (BM_NeuralAmpModelAvx512)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelAvx2)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelPortable)->MinTime (1.0);
BENCHMARK (BM_NeuralAmpModelScalarReference)->MinTime (1.0);
