/*
 * Times one peak filter section on a 128-sample block at 48 kHz. Filtering is in place, so each
 * iteration's input is the previous one's output.
 */
#include "engine/filters/Biquad.h"

#include "bench/support/BenchSignals.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_BiquadProcess (benchmark::State& state)
{
    BiquadCoefficients s;
    makePeakBiquad (s, 48000.0, 1000.0, 1.0, 6.0);
    std::vector<float> block (128, 0.1f);
    for (auto _ : state)
    {
        for (auto& x : block)
            x = s.process (x);
        benchmark::DoNotOptimize (block.data());
    }
    reportRealtimeFraction (state, (int) block.size(), 48000.0);
}
BENCHMARK (BM_BiquadProcess);
