#include "engine/chain/RigChain.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every heap allocation of this test program while armed.
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (counting.load())
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The replaced operator new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
#pragma GCC diagnostic pop

TEST (RigChain, ProcessingAllocatesNothingAfterPrepare)
{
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

    // The counter itself works.
    counting = true;
    auto probe = std::make_unique<juce::AudioBuffer<float>> (2, 16);
    probe->clear();
    counting = false;
    ASSERT_GT (allocations.exchange (0), 0);
    probe.reset();

    counting = true;
    for (int block = 0; block < 200; ++block)
    {
        // Knobs, cabinet, studio and microphones all move while the blocks run.
        s.cab = (block / 20) % 5;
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

        chain->resetOnToneChange (s);
        chain->processGate (buffer, s, true);
        chain->processWah (buffer, s);
        chain->processLowCut (buffer, s);
        chain->processToneStack (buffer, s);
        chain->processCabinet (buffer, s);
        chain->processHighCut (buffer, s);
        chain->applyGainBuffer (buffer);
    }
    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}
