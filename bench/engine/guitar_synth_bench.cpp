#include "engine/synth/GuitarSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
    std::vector<float> input (48000); // one second of 82.4 Hz
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.4f * (float) std::sin (0.010786 * (double) i);
    size_t position = 0;
    juce::ScopedNoDenormals noDenormals; // as on the audio thread
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + position, benchBlock, buffer.getWritePointer (c));
        position = (position + benchBlock) % (input.size() - benchBlock);
        synth.process (buffer, benchBlock, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // Seconds of processing per second of audio.
    state.counters["realtime_fraction"] =
        benchmark::Counter (benchBlock / benchRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_GuitarSynthBlock)->Arg (0)->Arg (1);
