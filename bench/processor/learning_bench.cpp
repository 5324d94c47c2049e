/*
 * Measures how long learning a guitar takes, once from outside and once stage by stage. Both
 * benchmarks build the same looped capture and a prepared processor of their own. The end-to-end
 * one plays the capture through processBlock and then polls learnState until the work is over. The
 * other calls the stages directly, and their order matters: the curve is taken from the render,
 * the table from the curve, and the levels from the render and the table.
 */
#include "engine/analysis/ProfileAnalyser.h"
#include "processor/HarmosineProcessor.h"
#include "tools/tone_render/ReferencePerformance.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

// "Learn my guitar" on a 20-second capture of the default tone at 48 kHz in 512-sample blocks:
// from the second press of Learn until the match is published, and the stages of that
// analysis one by one (the offline render, the curve, the design, both level measurements).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double captureSeconds = 20.0;

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// The content tools' plain guitar, looped to the capture's length.
juce::AudioBuffer<float> capture()
{
    // The read index wraps at the performance's own length, so a shorter performance repeats until
    // each channel holds 20 * 48000 = 960000 samples.
    const auto performance = makeReferencePerformance (sampleRate, PerformanceStyle {});
    juce::AudioBuffer<float> buffer (2, (int) (captureSeconds * sampleRate));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, performance.getSample (channel, i % performance.getNumSamples()));
    return buffer;
}

std::unique_ptr<HarmosineProcessor> preparedProcessor()
{
    auto processor = std::make_unique<HarmosineProcessor> (juce::File());
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

// Plays whole blocks from source and starts over at its end. The source length has to be a
// multiple of blockSize, or the last copy before the wrap would run past the end; the capture
// fits, as 960000 / 512 = 1875 exactly.
void playBlocks (HarmosineProcessor& processor, const juce::AudioBuffer<float>& source, int64_t samples)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int64_t start = 0; start < samples; start += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, source, channel, (int) (start % source.getNumSamples()), blockSize);
        processor.processBlock (block, midi);
    }
}

void BM_LearnTwentySecondsEndToEnd (benchmark::State& state)
{
    // Declared before the processor, so JUCE's message system outlives it: locals are destroyed in
    // reverse order.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto guitar = capture();
    auto processor = preparedProcessor();
    for (auto _ : state)
    {
        processor->toggleLearn();
        // Plays 960000 + 12000 samples, which playBlocks rounds up to 1899 blocks; the part beyond
        // the capture's length comes from its beginning again.
        playBlocks (*processor, guitar, (int64_t) (captureSeconds * sampleRate) + (int64_t) (0.25 * sampleRate));
        processor->toggleLearn();
        // One silent block follows the second press. The clock starts after it, so neither the
        // playing nor this block is in the reported time.
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);

        const auto start = Clock::now();
        // The poll sleeps 200 microseconds at a time, so the reading can end at least that much
        // after the state really changed. A state of 0 says only that the work is over; matchValid
        // then tells whether it gave a match.
        while (processor->learnState.load() != 0)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        state.SetIterationTime (secondsSince (start));
        if (! processor->matchValid.load())
            state.SkipWithError ("no match was published");
    }
}
BENCHMARK (BM_LearnTwentySecondsEndToEnd)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_LearnStages (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto guitar = capture();
    auto processor = preparedProcessor();
    // Tone, settings and reference curve are read once, before the loop, so that each iteration
    // gives the stages the same input.
    const int tone = processor->currentTone.load();
    RigSettings settings;
    processor->captureRigSettings (settings);
    const auto reference = processor->getReferenceCurve();
    // Sums in seconds over the iterations, turned into mean milliseconds at the end: 0.9 s over
    // three iterations gives 300 ms.
    double render = 0.0, curve = 0.0, design = 0.0, levels = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        const auto rendered = processor->renderCaptureOffline (guitar, guitar.getNumSamples(), settings, tone);
        render += secondsSince (start);
        start = Clock::now();
        const auto live = analyseProfileCurve (rendered, sampleRate, rendered.getNumSamples(), "Your guitar");
        curve += secondsSince (start);
        start = Clock::now();
        const auto table = designMatchTable (reference, live, sampleRate, 1);
        design += secondsSince (start);
        start = Clock::now();
        // Both measurements use the same render, first with an empty table and then with the
        // designed one, and share one counter. Nothing else reads their results, so DoNotOptimize
        // keeps them from being discarded.
        benchmark::DoNotOptimize (processor->measureCaptureLevel (rendered, settings, MatchEqTable {}, false));
        benchmark::DoNotOptimize (processor->measureCaptureLevel (rendered, settings, table, true));
        levels += secondsSince (start);
    }
    const auto n = (double) state.iterations();
    state.counters["render_ms"] = 1000.0 * render / n;
    state.counters["curve_ms"] = 1000.0 * curve / n;
    state.counters["design_ms"] = 1000.0 * design / n;
    state.counters["levels_ms"] = 1000.0 * levels / n; // includes the two 100 ms warm-up pauses
}
BENCHMARK (BM_LearnStages)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
