#pragma once

// Counts global allocations, so a test can assert that an audio path allocates
// nothing. It replaces the global operator new and delete: include it in exactly one
// source file of a test executable.

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocationCounter
{
inline std::atomic<long> allocations { 0 };

// Allocations made while running f.
template <typename Function>
long countDuring (Function&& f)
{
    const long before = allocations.load();
    f();
    return allocations.load() - before;
}
} // namespace allocationCounter

void* operator new (std::size_t size)
{
    ++allocationCounter::allocations;
    if (void* p = std::malloc (size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
