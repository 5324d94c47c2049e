#include "engine/analysis/MatchEqDesign.h"
#include "engine/analysis/ProfileAnalyser.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One "Learn my guitar" analysis of a 20-second stereo capture at 48 kHz.
static void BM_AnalyseProfileCurve20s (benchmark::State& state)
{
    constexpr int samples = 20 * 48000;
    juce::AudioBuffer<float> capture (2, samples);
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            capture.setSample (ch, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
    for (auto _ : state)
        benchmark::DoNotOptimize (analyseProfileCurve (capture, 48000.0, samples, "bench").framesUsed);
}
BENCHMARK (BM_AnalyseProfileCurve20s)->Unit (benchmark::kMillisecond);

// One row of the match design; argument 0 is the gentle style, 1 the full style.
static void BM_DesignMatchEq (benchmark::State& state)
{
    ProfileCurve::Row target {}, live {};
    for (int b = 0; b < profileBandCount; ++b)
    {
        live[(size_t) b] = (float) (8.0 * std::sin (b / 24.0) - 0.12 * b);
        target[(size_t) b] = live[(size_t) b] + (float) (6.0 * (b - 64) / 64.0 + 3.0 * std::sin (b / 9.0));
    }
    float gains[matchBandCount];
    for (auto _ : state)
    {
        designMatchEq (gains, target, live, 48000.0, (int) state.range (0));
        benchmark::DoNotOptimize (gains);
    }
}
BENCHMARK (BM_DesignMatchEq)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
