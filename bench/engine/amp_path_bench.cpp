#include "bench/support/BenchSignals.h"
#include "engine/chain/RigChain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int benchBlock = 128;

// The circuit-model amp path (gate, trim, wah, low cut, valve variants at 4x, high-pass,
// voicing, cabinet) on a stereo guitar-like signal in 128-sample blocks; ampAt gives the
// amp of each block.
template <typename AmpAt>
void runAmpPath (benchmark::State& state, AmpAt&& ampAt)
{
    auto chain = std::make_unique<RigChain>();
    chain->prepare (benchRate, benchBlock);
    RigSettings settings;
    settings.gateOn = true;
    settings.drive = 0.7f;

    juce::AudioBuffer<float> buffer (2, benchBlock);
    std::vector<float> input (48000); // one second of 196 Hz with a decaying envelope per beat
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3f * (float) (std::sin (0.02565 * (double) i) * std::exp (-2.0 * (double) (i % 12000) / 12000.0));
    size_t position = 0;
    long block = 0;
    juce::ScopedNoDenormals noDenormals; // as on the audio thread
    for (auto _ : state)
    {
        settings.amp = ampAt (block++);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + position, benchBlock, buffer.getWritePointer (c));
        position = (position + benchBlock) % (input.size() - benchBlock);
        chain->processAmpPath (buffer, settings, false);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtimeFraction (state, benchBlock, benchRate);
}
} // namespace

// One valve variant running; the argument is the amp (0 has two stages, 2 six).
static void BM_AmpPathOneVariant (benchmark::State& state)
{
    const int amp = (int) state.range (0);
    runAmpPath (state, [amp] (long) { return amp; });
}
BENCHMARK (BM_AmpPathOneVariant)->Arg (0)->Arg (2);

// Amp 2 and 3 swapped every block: the weights never settle, so two variants always run.
static void BM_AmpPathCrossFade (benchmark::State& state)
{
    runAmpPath (state, [] (long block) { return 2 + (int) (block % 2); });
}
BENCHMARK (BM_AmpPathCrossFade);

// The valve section alone on a 4x block of one 128-sample base block (two channels),
// without oversampler and cabinet; the argument 1 keeps a cross-fade running.
static void BM_ValveAmpSection (benchmark::State& state)
{
    constexpr int factor = 4;
    ValveAmpSection section;
    section.prepare (benchRate, benchBlock, factor);
    RigSettings settings;
    settings.amp = 2;
    section.setToneControls (settings);
    section.setTargets (settings, true);

    std::vector<float> samples (2 * factor * benchBlock);
    float* channels[2] = { samples.data(), samples.data() + factor * benchBlock };
    long block = 0;
    juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        if (state.range (0) != 0)
        {
            settings.amp = 2 + (int) (block++ % 2);
            section.setTargets (settings, false);
        }
        for (int k = 0; k < factor * benchBlock; ++k)
            channels[0][k] = channels[1][k] = 0.3f * (float) std::sin (0.0064 * (double) k);
        juce::dsp::AudioBlock<float> audio (channels, 2, (size_t) (factor * benchBlock));
        section.process (audio);
        benchmark::DoNotOptimize (samples.data());
    }
    reportRealtimeFraction (state, benchBlock, benchRate);
}
BENCHMARK (BM_ValveAmpSection)->Arg (0)->Arg (1);
