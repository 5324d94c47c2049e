/*
 * Counts heap allocations while a pedal board, a single pedal, a synth and a metronome click
 * process 64 blocks, and requires none. Set-up and preparation come first, outside the counted
 * scope, since they may allocate. A trial scope before it shows that the counter notices a growing
 * buffer, so that a final zero means something.
 */
#include "engine/metronome/MetronomeClick.h"
#include "engine/pedals/LegacyPedal.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/synth/GuitarSynth.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

TEST (PedalAllocation, AudioPathsAllocateNothingAfterPrepare)
{
    if (! allocationCounter::available)
        GTEST_SKIP() << "allocation counting needs glibc";
    constexpr int blockSize = 256;
    auto board = std::make_unique<PedalBoard>();
    preparePedalBoard (*board, 48000.0, blockSize);
    LegacyPedal legacy;
    legacy.prepare (48000.0, blockSize);
    GuitarSynth synth;
    synth.prepare (48000.0);
    MetronomeClick click;
    click.prepare (48000.0);

    {
        // The counter sees the framework's buffers as well as operator new.
        juce::AudioBuffer<float> probe (2, 16);
        allocationCounter::Scope scope;
        probe.setSize (2, 4096);
        ASSERT_GT (scope.count(), 0);
    }

    BoardSlotSettings slots[RigSettings::numBoardSlots] {};
    for (int k = 0; k < RigSettings::numBoardSlots; ++k)
        slots[k].type = k % 8;
    RigSettings rig;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (3);

    allocationCounter::Scope scope;
    for (int block = 0; block < 64; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.5f * random.nextFloat() - 0.25f);
        // Every type passes through every slot position; shorter and mono blocks too.
        for (auto& s : slots)
        {
            // Types move on one step at every fifth block, 13 times in 64 blocks, so each slot
            // goes through all 8 types.
            s.type = (s.type + (block % 5 == 0 ? 1 : 0)) % 8;
            s.on = block % 7 != 3;
        }
        rig.pedal = block % 8;
        // The periods 3 and 4 for length and channel count share no factor, so full and short
        // blocks both occur in mono and in stereo.
        const int n = block % 3 == 0 ? blockSize : 100;
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), block % 4 == 1 ? 1 : 2, 0, n);
        processPedalBoard (*board, view, slots, block % 10);
        legacy.process (view, rig);
        synth.process (view, n, GuitarSynthSettings {});
        renderMetronomeClick (click, view, block % 9 != 8, 120.0 + block, 4, 4, true, block % 11 == 0);
    }
    EXPECT_EQ (scope.count(), 0);
}
