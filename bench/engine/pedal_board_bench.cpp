#include "bench/support/BenchSignals.h"
#include "engine/pedals/PedalBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int benchBlock = 128;

// A board with four active slots of the given types (the other seven empty), run on a
// stereo guitar-like signal in 128-sample blocks.
void runBoard (benchmark::State& state, const int (&types)[4])
{
    auto board = std::make_unique<PedalBoard>();
    preparePedalBoard (*board, benchRate, benchBlock);
    BoardSlotSettings settings[RigSettings::numBoardSlots] {};
    for (auto& s : settings)
        s.type = pedalType::empty;
    for (int k = 0; k < 4; ++k)
        settings[2 * k].type = types[k];

    juce::AudioBuffer<float> buffer (2, benchBlock);
    LoopedSine input (0.3f, 0.0288); // 220 Hz
    juce::ScopedNoDenormals noDenormals; // as on the audio thread
    for (auto _ : state)
    {
        input.fill (buffer, benchBlock);
        processPedalBoard (*board, buffer, settings, 0);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtimeFraction (state, benchBlock, benchRate);
}
} // namespace

// Boost, wah, compressor and octave: every non-neural kind of slot.
static void BM_PedalBoardFourFilterSlots (benchmark::State& state)
{
    runBoard (state, { pedalType::liftBoost, pedalType::sweepWah, pedalType::softSqueeze, pedalType::orbitOctave });
}
BENCHMARK (BM_PedalBoardFourFilterSlots);

// The three neural drives and the octave: the heaviest four-slot board.
static void BM_PedalBoardFourNeuralAndOctave (benchmark::State& state)
{
    runBoard (state, { pedalType::goldGrit, pedalType::greenTrail, pedalType::sunDrive, pedalType::orbitOctave });
}
BENCHMARK (BM_PedalBoardFourNeuralAndOctave);
