#include "bench/support/BenchSignals.h"
#include "engine/effects/PostEffects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Post effects on one 128-sample stereo block at 48 kHz with every effect on and the
// match active. Argument 0: a settled match (no redesigns); 1: the table changes every
// block, so all 80 match sections are redesigned every 32 samples (the worst case).
// "realTime" is the share of the block's duration (128 / 48,000 s) spent processing.
static void BM_PostEffectsBlock (benchmark::State& state)
{
    constexpr double fs = 48000.0;
    constexpr int block = 128;
    RigSettings s;
    s.mode = 2;
    s.link = 0.5f;
    s.doubler = 0.6f;
    s.chorusMix = 0.5f;
    s.reverbPreDelay = 40.0f;
    for (int k = 0; k < RigSettings::numToneEqBands; ++k)
        s.eq[k] = 2.0f;
    for (int k = 0; k < RigSettings::numGraphicEqBands; ++k)
        s.gEq[k] = -1.5f;

    MatchEqTable tables[2];
    for (int t = 0; t < 2; ++t)
        for (int r = 0; r < MatchEqTable::rowCount; ++r)
            for (int k = 0; k < matchBandCount; ++k)
                tables[t].gainsDb[r][k] = (float) (3.0 * std::sin (0.3 * k + r + t));

    auto fx = std::make_unique<PostEffects>();
    fx->prepare (fs, block);
    // A second of guitar-like input, replayed block by block.
    std::vector<float> source ((size_t) fs), l (block), r (block);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = 0.3f * (float) (std::sin (i * 0.031) + 0.3 * std::sin (i * 0.173));
    const bool changing = state.range (0) != 0;
    size_t position = 0;
    int counter = 0;
    auto fill = [&] {
        if (position + block > source.size())
            position = 0;
        std::copy_n (source.begin() + (std::ptrdiff_t) position, block, l.begin());
        std::copy_n (source.begin() + (std::ptrdiff_t) position, block, r.begin());
        position += block;
    };
    for (int i = 0; i < 2000; ++i) // let the match and every ramp settle
    {
        fill();
        fx->process (l.data(), r.data(), block, s, tables[0], true);
    }
    for (auto _ : state)
    {
        fill();
        fx->process (l.data(), r.data(), block, s, tables[changing ? (++counter & 1) : 0], true);
        benchmark::DoNotOptimize (l.data());
    }
    reportRealtimeFraction (state, block, fs);
}
BENCHMARK (BM_PostEffectsBlock)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
