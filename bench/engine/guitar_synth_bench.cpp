#include "bench/support/BenchSignals.h"
#include "engine/synth/GuitarSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int benchBlock = 128;
} // namespace

// One 128-sample stereo block of the synth voice playing a sustained low E; argument 1
// also mixes in the fuzzed guitar (the costliest term).
static void BM_GuitarSynthBlock (benchmark::State& state)
{
    GuitarSynth synth;
    synth.prepare (benchRate);
    juce::AudioBuffer<float> buffer (2, benchBlock);
    GuitarSynthSettings settings; // defaults: square, sub and filter envelope all active
    settings.poly = state.range (0) != 0 ? 1.0f : 0.0f;
    LoopedSine input (0.4f, 0.010786); // 82.4 Hz
    juce::ScopedNoDenormals noDenormals; // as on the audio thread
    for (auto _ : state)
    {
        input.fill (buffer, benchBlock);
        synth.process (buffer, benchBlock, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtimeFraction (state, benchBlock, benchRate);
}
BENCHMARK (BM_GuitarSynthBlock)->Arg (0)->Arg (1);
