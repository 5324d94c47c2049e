#include "engine/effects/PostEffects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

// Counts every heap allocation of this executable while the flag is up: operator new
// ends in malloc, and the framework's buffers call malloc and calloc directly.
namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };
} // namespace

#if defined(__GLIBC__)
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);

extern "C" void* malloc (size_t n)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    return __libc_malloc (n);
}

extern "C" void* calloc (size_t count, size_t n)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    return __libc_calloc (count, n);
}

extern "C" void* realloc (void* p, size_t n)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    return __libc_realloc (p, n);
}
#endif

TEST (PostEffectsAllocation, ProcessingAndResetsNeverAllocate)
{
#if ! defined(__GLIBC__)
    GTEST_SKIP() << "allocation counting needs glibc";
#endif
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
    counting = true;
    std::make_unique<std::vector<float>> (100).reset();
    counting = false;
    ASSERT_GT (allocations.load(), 0);
    allocations = 0;

    counting = true;
    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < 256; ++i)
            l[(size_t) i] = r[(size_t) i] = 0.2f * (float) std::sin ((block * 256 + i) * 0.02);
        s.eq[0] = (float) (block % 7); // keeps the equalisers redesigning
        if (block == 200)
            fx->resetOnToneChange (s);
        fx->process (l.data(), r.data(), block % 3 == 0 ? 256 : 100, s, table, block % 50 < 25);
    }
    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}
