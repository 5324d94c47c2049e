/*
 * Drives a prepared effects chain through 400 blocks of changing settings, with one tone reset
 * halfway, and expects no heap allocation while the counting scope is open.
 */
#include "engine/effects/PostEffects.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

TEST (PostEffectsAllocation, ProcessingAndResetsNeverAllocate)
{
    if (! allocationCounter::available)
        GTEST_SKIP() << "allocation counting needs glibc";
    RigSettings s;
    s.mode = 2;
    s.doubler = 0.5f;
    s.chorusMix = 0.5f;
    s.delaySync = true;
    s.reverbPreDelay = 30.0f;
    s.eq[2] = 4.0f;
    s.gEq[5] = -3.0f;
    MatchEqTable table;
    for (int k = 0; k < matchBandCount; ++k)
        table.gainsDb[MatchEqTable::leftRow][k] = 2.0f;

    auto fx = std::make_unique<PostEffects>();
    fx->prepare (48000.0, 256);
    std::vector<float> l (256), r (256);

    // Sanity check that the counter sees allocations at all.
    ASSERT_GT (allocationCounter::countDuring ([] { std::make_unique<std::vector<float>> (100).reset(); }), 0);

    // Opened only after prepare, the buffers and the sanity check, so the allocations they make
    // are not counted.
    allocationCounter::Scope scope;
    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < 256; ++i)
            l[(size_t) i] = r[(size_t) i] = 0.2f * (float) std::sin ((block * 256 + i) * 0.02);
        s.eq[0] = (float) (block % 7); // keeps the equalisers redesigning
        if (block == 200)
            fx->resetOnToneChange (s);
        // Mixes full blocks of the prepared 256 samples with partial ones of 100, and flips the
        // match flag every 25 blocks.
        fx->process (l.data(), r.data(), block % 3 == 0 ? 256 : 100, s, table, block % 50 < 25);
    }
    EXPECT_EQ (scope.count(), 0);
}
