#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Allocator for the arrays the inference kernels stream through: 64-byte alignment starts
// each array on a cache line, so an aligned run of sixteen floats is one line.
template <typename T>
struct AlignedAllocator
{
    using value_type = T;
    static constexpr std::align_val_t alignment { 64 };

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
