#include "processor/HarmosineProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

// Whole-rig cost of one processBlock at 48 kHz in 128-sample blocks, as a real-time
// factor on one core: "rtf" = audio seconds processed per CPU second of this thread.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

struct Rig
{
    std::vector<std::pair<const char*, float>> parameters;
    bool ampStudio = false;
    bool match = false;
};

// A plucked, decaying two-note signal at a DI-like level, the same on both channels.
void fillGuitar (juce::AudioBuffer<float>& block, int64_t& t)
{
    for (int i = 0; i < block.getNumSamples(); ++i, ++t)
    {
        const double seconds = (double) (t % 48000) / sampleRate;
        const double env = std::exp (-3.0 * seconds);
        const float x = (float) (0.3 * env * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * seconds)
                                              + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 164.8 * seconds)));
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, x);
    }
}

void runRig (benchmark::State& state, const Rig& rig)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto processor = std::make_unique<HarmosineProcessor> (juce::File());
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    processor->ampMode = rig.ampStudio;
    for (const auto& [id, value] : rig.parameters)
    {
        auto* p = processor->parameters.getParameter (id);
        if (p == nullptr)
        {
            state.SkipWithError (id);
            return;
        }
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    if (rig.match)
    {
        for (int row = 0; row < MatchEqTable::rowCount; ++row)
            for (int band = 0; band < matchBandCount; ++band)
                processor->matchTable[row][band] = 3.0f * std::sin (0.37f * (float) (band + 7 * row));
        processor->matchValid = true;
    }

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int64_t t = 0;

    // Warm-up: one second of blocks, then time for the convolutions' loader thread.
    for (int b = 0; b < (int) sampleRate / blockSize; ++b)
    {
        fillGuitar (block, t);
        processor->processBlock (block, midi);
    }
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    for (int b = 0; b < (int) sampleRate / blockSize; ++b)
    {
        fillGuitar (block, t);
        processor->processBlock (block, midi);
    }

    // The input is prepared once: generating it is not the processor's cost.
    juce::AudioBuffer<float> input (2, blockSize);
    fillGuitar (input, t);
    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
    processor->releaseResources();
}

void BM_ProcessBlockDefaultTone (benchmark::State& state)
{
    runRig (state, {});
}

void BM_ProcessBlockCircuitAmp (benchmark::State& state)
{
    runRig (state, { { { "amp", 0 } } });
}

void BM_ProcessBlockHeaviestRig (benchmark::State& state)
{
    runRig (state, { { { "board2Type", 1 }, { "board3Type", 4 }, { "board4Type", 5 }, { "board5Type", 7 },
                       { "amp", 4 }, { "cabMicMode", 1 }, { "micBOn", 1 },
                       { "delayOn", 1 }, { "delay", 0.4f }, { "chorusOn", 1 }, { "chorusMix", 0.6f },
                       { "reverbOn", 1 }, { "reverb", 0.5f }, { "doubler", 0.7f }, { "transpose", 5 } },
                     true, true });
}
} // namespace

BENCHMARK (BM_ProcessBlockDefaultTone)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockCircuitAmp)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockHeaviestRig)->MinTime (2.0);
