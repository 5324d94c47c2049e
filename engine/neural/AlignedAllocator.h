#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Allocator for vectors that the inference kernels read eight floats at a time:
// 32-byte alignment keeps every 8-float frame inside one cache line.
template <typename T>
struct AlignedAllocator
{
    using value_type = T;
    static constexpr std::align_val_t alignment { 32 };

    AlignedAllocator() noexcept = default;
    template <typename U>
    AlignedAllocator (const AlignedAllocator<U>&) noexcept {}

    T* allocate (std::size_t n) { return static_cast<T*> (::operator new (n * sizeof (T), alignment)); }
    void deallocate (T* p, std::size_t) noexcept { ::operator delete (p, alignment); }

    template <typename U>
    bool operator== (const AlignedAllocator<U>&) const noexcept { return true; }
    template <typename U>
    bool operator!= (const AlignedAllocator<U>&) const noexcept { return false; }
};

using AlignedFloats = std::vector<float, AlignedAllocator<float>>;
