#pragma once

// Counts the heap calls (allocation, aligned allocation, reallocation and freeing) that the
// thread which armed it makes, so work on other threads can neither blame nor hide the
// code under test. It replaces the C allocation functions, where operator new and delete
// and the framework's buffers all end, so include it from exactly one source file of a test
// executable (support/ sources are linked into every engine test, so it is a header).

#include <cerrno>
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
// Constant-initialised, so the thread's own storage holds them from its start: reading
// them inside malloc never allocates.
inline thread_local bool counting = false;
inline thread_local long allocations = 0;

#if VEV_COUNT_ALLOCATIONS
constexpr bool available = true;
#else
constexpr bool available = false;
#endif

inline void note() noexcept
{
    if (counting)
        ++allocations;
}

// Counts this thread's heap calls while it lives.
struct Scope
{
    Scope() noexcept
    {
        allocations = 0;
        counting = true;
    }
    ~Scope() { counting = false; }
    long count() const noexcept { return allocations; }
};

// Heap calls this thread made while running f.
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
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void* __libc_valloc (std::size_t);
extern "C" void* __libc_pvalloc (std::size_t);
extern "C" void __libc_free (void*);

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

extern "C" void free (void* p)
{
    if (p != nullptr) // freeing nothing is no heap work
        allocationCounter::note();
    __libc_free (p);
}

// The aligned allocations (aligned operator new ends in aligned_alloc).
extern "C" void* memalign (std::size_t alignment, std::size_t n)
{
    allocationCounter::note();
    return __libc_memalign (alignment, n);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t n)
{
    allocationCounter::note();
    return __libc_memalign (alignment, n);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t n)
{
    allocationCounter::note();
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign (alignment, n);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

extern "C" void* valloc (std::size_t n)
{
    allocationCounter::note();
    return __libc_valloc (n);
}

extern "C" void* pvalloc (std::size_t n)
{
    allocationCounter::note();
    return __libc_pvalloc (n);
}
#endif
