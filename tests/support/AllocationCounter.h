#pragma once

// Counts the heap allocations of the thread that armed it, while armed: other threads of
// the program (an analysis thread, the framework's loaders) may allocate meanwhile. It
// replaces malloc, calloc and realloc, where operator new and the framework's buffers both
// end, so include it from exactly one source file of a test executable (support/ sources are
// linked into every engine test, so it is a header, not a .cpp).

#include <atomic>
#include <cstddef>

// AddressSanitizer owns malloc itself; replacing it there would mix two heaps, so the
// counter is off in sanitizer builds (the normal build runs the allocation tests).
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__)
 #define VEV_COUNT_ALLOCATIONS 1
#else
 #define VEV_COUNT_ALLOCATIONS 0
#endif

namespace allocationCounter
{
inline thread_local bool counting = false;
inline std::atomic<long> allocations { 0 };

#if VEV_COUNT_ALLOCATIONS
constexpr bool available = true;
#else
constexpr bool available = false;
#endif

inline void note() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Counts the allocations made while it lives.
struct Scope
{
    Scope() noexcept
    {
        allocations = 0;
        counting = true;
    }
    ~Scope() { counting = false; }
    long count() const noexcept { return allocations.load(); }
};

// Allocations made while running f.
template <typename Function>
long countDuring (Function&& f)
{
    Scope scope;
    f();
    return scope.count();
}
} // namespace allocationCounter

#if VEV_COUNT_ALLOCATIONS
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

extern "C" void* malloc (std::size_t n)
{
    allocationCounter::note();
    return __libc_malloc (n);
}

extern "C" void* calloc (std::size_t count, std::size_t n)
{
    allocationCounter::note();
    return __libc_calloc (count, n);
}

extern "C" void* realloc (void* p, std::size_t n)
{
    allocationCounter::note();
    return __libc_realloc (p, n);
}
#endif
