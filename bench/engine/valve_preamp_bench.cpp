/*
 * Times a ValvePreamp in two ways: a 4096-sample pass through processSample with fixed tone
 * controls, run for the amp types 0 to 4, and a repeated prepare call for type 2 alone. The input
 * is computed before the timed loop, so the sine is not part of the cost.
 */
#include "engine/amp/ValvePreamp.h"

#include "bench/support/BenchSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// One amp variant at the oversampled rate of a 48 kHz chain; the argument is the amp type.
static void BM_ValvePreampProcessSample (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    ValvePreamp amp;
    amp.prepare (rate, (int) state.range (0));
    amp.setToneControls (0.6f, 0.4f, 0.7f, 0.5f, 0.5f);

    std::vector<float> input (4096), output (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.8f * (float) std::sin (2.0 * 3.141592653589793 * 196.0 * (double) i / rate);

    for (auto _ : state)
    {
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = amp.processSample (input[i], 0.7f, 0.6f);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    // 4096 samples at 192 kHz last about 21.3 ms, so a pass that takes 2.13 ms reads as 0.1.
    reportRealtimeFraction (state, (int) input.size(), rate); // of the oversampled stream
}
BENCHMARK (BM_ValvePreampProcessSample)->DenseRange (0, 4);

static void BM_ValvePreampPrepare (benchmark::State& state)
{
    ValvePreamp amp;
    for (auto _ : state)
    {
        amp.prepare (192000.0, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_ValvePreampPrepare)->Unit (benchmark::kMillisecond);
