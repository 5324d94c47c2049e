/*
 * Runs a prepared RigChain through 200 blocks while its controls move, and requires that the
 * processing makes no heap allocation, since one on the audio thread can stall playback.
 * Everything the test itself needs is created before the counted section, so the count belongs to
 * the chain calls.
 */
#include "engine/chain/RigChain.h"
#include "support/AllocationCounter.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

TEST (RigChain, ProcessingAllocatesNothingAfterPrepare)
{
    if (! allocationCounter::available)
        GTEST_SKIP() << "allocation counting needs glibc";
    const testSupport::SyntheticCabinets cabinets;
    auto chain = std::make_unique<RigChain>();
    constexpr int blockSize = 256;
    chain->prepare (48000.0, blockSize, cabinets.sources());

    RigSettings s;
    s.gateOn = true;
    s.gate = -50.0f;
    s.wahOn = true;
    s.heavyMetal = true;
    s.cleanLowpass = 8000.0f;
    s.micB.on = true;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);

    const MatchEqTable matchTable;
    const long allocations = allocationCounter::countDuring ([&]
    {
    for (int block = 0; block < 200; ++block)
    {
        // Knobs, cabinet, studio and microphones all move while the blocks run.
        s.cab = (block / 20) % 5;
        // The settings cycle with different periods, so the changes meet in many combinations. The
        // cabinet steps every 20 blocks and passes through all five twice, while microphone mode
        // flips every 30, so cabinet changes happen in both modes.
        s.cabMicMode = (block / 30) % 2 == 1;
        s.micA.position = (float) (block % 17) / 16.0f;
        s.micA.type = block % 11;
        s.micB.pan = (float) (block % 9) * 10.0f - 40.0f;
        s.bass = (float) (block % 7) / 6.0f;
        s.ampTight = (float) (block % 5) / 4.0f;
        s.wahPosition = (float) (block % 13) / 12.0f;
        s.diFitTone = block / 50;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.2f * (random.nextFloat() - 0.5f));

        // The stages share one buffer and run in place, each taking the output of the one before.
        chain->resetOnToneChange (s);
        chain->processGate (buffer, s, true);
        chain->processWah (buffer, s);
        chain->processLowCut (buffer, s);
        chain->processToneStack (buffer, s);
        chain->processCabinet (buffer, s);
        chain->processHighCut (buffer, s);
        chain->applyGainBuffer (buffer);
        chain->processPostEffects (buffer, s, matchTable, true);
    }
    });
    EXPECT_EQ (allocations, 0);
}
