#include "engine/pedals/PedalBoard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>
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
    std::vector<float> input (48000); // one second of 220 Hz
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3f * (float) std::sin (0.0288 * (double) i);
    size_t position = 0;
    juce::ScopedNoDenormals noDenormals; // as on the audio thread
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + position, benchBlock, buffer.getWritePointer (c));
        position = (position + benchBlock) % (input.size() - benchBlock);
        processPedalBoard (*board, buffer, settings, 0);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["realtime_fraction"] =
        benchmark::Counter (benchBlock / benchRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
