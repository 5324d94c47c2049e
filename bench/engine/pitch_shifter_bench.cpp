/*
 * Times the pitch shifter on a two-tone signal, replayed block by block from a one-second source
 * built before timing starts.
 */
#include "engine/pitch/PitchShifter.h"

#include "bench/support/BenchSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>

// A stereo 128-sample block at 48 kHz; the argument is the shift in semitones.
static void BM_PitchShifterProcess (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 128, sourceBlocks = 375; // one second of source
    PitchShifter shifter;
    shifter.prepare (rate);

    juce::AudioBuffer<float> source (2, blockSize * sourceBlocks), block (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (ch, i, 0.5f * (float) (std::sin (2.0 * 3.141592653589793 * 146.8 * i / rate)
                                                     + 0.3 * std::sin (2.0 * 3.141592653589793 * 440.0 * i / rate)));

    const float semitones = (float) state.range (0);
    int next = 0;
    for (auto _ : state)
    {
        // The shifter works in place, so a fresh copy keeps the source intact for the next round.
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, source, ch, next * blockSize, blockSize);
        // The index runs from 0 to 374 and wraps, as 375 × 128 = 48000 samples.
        next = (next + 1) % sourceBlocks;
        shifter.process (block, blockSize, semitones);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    reportRealtimeFraction (state, blockSize, rate);
}
// An octave up, an octave down, a fifth up (ratio 2^(7/12) ≈ 1.498) and no shift.
BENCHMARK (BM_PitchShifterProcess)->Arg (12)->Arg (-12)->Arg (7)->Arg (0);
