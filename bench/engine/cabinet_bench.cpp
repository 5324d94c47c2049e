/*
 * Measures two cabinet stages on stereo noise in 128-sample blocks at 48 kHz: the microphone-grid
 * convolver and the mix of embedded responses. The convolver gets a synthetic grid from
 * `randomGrid`, while the mix uses the embedded impulses. Both report through
 * `setRealTimeCounter`, so their figures can be compared directly.
 */
#include "bench/support/BenchSignals.h"
#include "engine/cabinet/CabinetConvolver.h"
#include "engine/cabinet/CabinetMix.h"

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

// A grid of random responses at 48 kHz: the convolution cost does not depend on the content.
std::shared_ptr<const hsAudio::MicGridSet> randomGrid()
{
    auto set = std::make_shared<hsAudio::MicGridSet>();
    set->sampleRate = rate;
    juce::Random random (3);
    hsAudio::MicGridCabinet cabinet;
    cabinet.irLength = hsAudio::micGridIrLength (rate);
    cabinet.micAvailable.fill (true);
    cabinet.irs.resize ((size_t) hsAudio::MicGridCabinet::responsesPerSpeaker * (size_t) cabinet.irLength);
    // Values stay within ±0.005, and the fixed seed makes the grid the same on each run.
    for (auto& x : cabinet.irs)
        x = (random.nextFloat() - 0.5f) * 0.01f;
    set->cabinets.push_back (cabinet);
    return set;
}

void setRealTimeCounter (benchmark::State& state)
{
    // Seconds of processing per second of audio, as a rate: the figure to compare with 1.
    reportRealtimeFraction (state, blockSize, rate);
}
} // namespace

static void BM_CabinetConvolverProcess (benchmark::State& state)
{
    auto convolver = std::make_unique<hsAudio::CabinetConvolver>();
    convolver->setGridSets (randomGrid(), nullptr);
    convolver->setSampleRate (rate);
    convolver->reset();

    hsAudio::MicStudioSettings settings;
    settings.cabMicMode = true;
    settings.micA = { true, false, 2, 0, 0.35f, 0.4f, 0.0f, -20.0f };
    // The first member is true only for argument 2, so the argument decides whether the second
    // microphone joins in.
    settings.micB = { state.range (0) == 2, false, 8, 0, 0.7f, 0.25f, -3.0f, 30.0f };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (auto _ : state)
    {
        // Processing overwrites the buffer, so it is refilled each time. The noise generation lies
        // inside the timed loop and counts towards the result.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        convolver->process (buffer, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setRealTimeCounter (state);
}
BENCHMARK (BM_CabinetConvolverProcess)->ArgName ("mics")->Arg (1)->Arg (2);

// The five embedded cabinet responses.
static void BM_CabinetMixProcess (benchmark::State& state)
{
    juce::Random random (5);
    auto mix = std::make_unique<CabinetMix>();
    mix->prepare (rate, blockSize, hsAudio::embeddedCabinetImpulses());
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        // Refilled in the timed loop as in the convolver benchmark, so both results carry the same
        // noise cost.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        mix->process (buffer, 2);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setRealTimeCounter (state);
}
BENCHMARK (BM_CabinetMixProcess);
