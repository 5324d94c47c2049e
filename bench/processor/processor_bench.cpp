#include "processor/HarmosineProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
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

bool setParameters (benchmark::State& state, HarmosineProcessor& processor, const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [id, value] : values)
    {
        auto* p = processor.parameters.getParameter (id);
        if (p == nullptr)
        {
            state.SkipWithError (id);
            return false;
        }
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    return true;
}

// A processor prepared at 48 kHz with the rig set and two seconds of the signal played.
std::unique_ptr<HarmosineProcessor> preparedProcessor (benchmark::State& state, const Rig& rig, int blockSamples, int64_t& t)
{
    auto processor = std::make_unique<HarmosineProcessor> (juce::File());
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSamples);
    processor->prepareToPlay (sampleRate, blockSamples);

    processor->ampMode = rig.ampStudio;
    if (! setParameters (state, *processor, rig.parameters))
        return nullptr;
    if (rig.match)
    {
        for (int row = 0; row < MatchEqTable::rowCount; ++row)
            for (int band = 0; band < matchBandCount; ++band)
                processor->matchTable[row][band] = 3.0f * std::sin (0.37f * (float) (band + 7 * row));
        processor->matchValid = true;
    }

    juce::AudioBuffer<float> block (2, blockSamples);
    juce::MidiBuffer midi;
    for (int b = 0; b < 2 * (int) sampleRate / blockSamples; ++b)
    {
        fillGuitar (block, t);
        processor->processBlock (block, midi);
    }
    return processor;
}

void runRig (benchmark::State& state, const Rig& rig)
{
    juce::ScopedJuceInitialiser_GUI gui;
    int64_t t = 0;
    auto processor = preparedProcessor (state, rig, blockSize, t);
    if (processor == nullptr)
        return;

    // The input is prepared once: generating it is not the processor's cost.
    juce::AudioBuffer<float> block (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;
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

// One road of parameter changes: the rig goes from `from` to `to` and back, half a second
// each, in 64-sample blocks; every block is timed. The figures are the worst and the
// median block, their ratio (the goal is at most 2: no block's work depends on what the
// player changes) and the 99th percentile. Every round plays the same second of audio, so
// "steady_worst_over_median" takes each block's least time over the rounds first: a block
// the machine interrupted in one round does not count, a block that does more work does.
struct Change
{
    Rig from;
    std::vector<std::pair<const char*, float>> to;
    bool toAmpStudio = false;
};

void runChange (benchmark::State& state, const Change& change)
{
    constexpr int changeBlock = 64, blocksPerHalf = (int) sampleRate / 2 / changeBlock;
    juce::ScopedJuceInitialiser_GUI gui;
    int64_t t = 0;
    auto processor = preparedProcessor (state, change.from, changeBlock, t);
    if (processor == nullptr)
        return;

    juce::AudioBuffer<float> block (2, changeBlock);
    juce::MidiBuffer midi;
    std::vector<double> microseconds, least ((size_t) (2 * blocksPerHalf), 1.0e300);
    for (auto _ : state)
        for (int half = 0; half < 2; ++half)
        {
            processor->ampMode = half == 0 ? change.toAmpStudio : change.from.ampStudio;
            if (! setParameters (state, *processor, half == 0 ? change.to : change.from.parameters))
                return;
            for (int b = 0; b < blocksPerHalf; ++b)
            {
                fillGuitar (block, t);
                const auto start = std::chrono::steady_clock::now();
                processor->processBlock (block, midi);
                microseconds.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
                auto& position = least[(size_t) (half * blocksPerHalf + b)];
                position = std::min (position, microseconds.back());
            }
        }
    std::sort (microseconds.begin(), microseconds.end());
    const double median = microseconds[microseconds.size() / 2], worst = microseconds.back();
    state.counters["steady_worst_over_median"] = *std::max_element (least.begin(), least.end()) / median;
    state.counters["median_us"] = median;
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
    state.counters["worst_us"] = worst;
    state.counters["worst_over_median"] = worst / median;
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

const Rig neural { { { "amp", 1 } } };
} // namespace

// No change at all: what the rig's own uneven blocks (the convolutions' longer tail
// partitions) and the machine give, to read the other figures against.
BENCHMARK_CAPTURE (runChange, none, Change { neural, {} })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, cabinet, Change { neural, { { "cab", 2 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, studioOnAndOff, Change { { neural.parameters, true }, { { "cabMicMode", 1 }, { "micBOn", 1 } }, true })
    ->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, neuralAmp, Change { neural, { { "amp", 3 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, circuitAmp, Change { neural, { { "amp", 0 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, ampOffClean, Change { neural, { { "ampOn", 0 }, { "cleanGain", 12 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, guitarSynth, Change { neural, { { "amp", 8 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, transposition, Change { neural, { { "transpose", 5 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, pedalBoardSlot, Change { neural, { { "board2Type", 4 } } })->Iterations (6)->UseRealTime();
BENCHMARK_CAPTURE (runChange, effects, Change { neural, { { "delay", 0.4f }, { "reverb", 0.5f }, { "chorusOn", 1 } } })
    ->Iterations (6)->UseRealTime();

BENCHMARK (BM_ProcessBlockDefaultTone)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockCircuitAmp)->MinTime (2.0);
BENCHMARK (BM_ProcessBlockHeaviestRig)->MinTime (2.0);
