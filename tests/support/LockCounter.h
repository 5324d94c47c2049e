#pragma once

// Counts the mutex acquisitions (lock and try-lock) that the thread which armed it makes,
// by replacing pthread_mutex_lock and pthread_mutex_trylock in the test program, where
// std::mutex, the framework's critical sections and the C++ runtime all end. A lock taken
// on the audio path then fails a test instead of hanging it. Include it from exactly one
// source file of a test executable.

#include <atomic>
#include <dlfcn.h>
#include <pthread.h>

// The sanitizers wrap the threading functions themselves; the normal build runs the lock tests.
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__)
 #define VEV_COUNT_LOCKS 1
#else
 #define VEV_COUNT_LOCKS 0
#endif

namespace lockCounter
{
inline thread_local bool counting = false;
inline thread_local long acquisitions = 0;

#if VEV_COUNT_LOCKS
constexpr bool available = true;
#else
constexpr bool available = false;
#endif

// Mutex acquisitions this thread made while running f.
template <typename Function>
long countDuring (Function&& f)
{
    acquisitions = 0;
    counting = true;
    f();
    counting = false;
    return acquisitions;
}

namespace detail
{
using MutexFunction = int (*) (pthread_mutex_t*);

// The C library's own function, found once (any thread may be first; all find the same).
inline MutexFunction next (std::atomic<MutexFunction>& slot, const char* name) noexcept
{
    auto f = slot.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        f = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
        slot.store (f, std::memory_order_release);
    }
    return f;
}

inline std::atomic<MutexFunction> lock { nullptr }, tryLock { nullptr };

inline void note() noexcept
{
    if (counting)
        ++acquisitions;
}
} // namespace detail
} // namespace lockCounter

#if VEV_COUNT_LOCKS
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    lockCounter::detail::note();
    return lockCounter::detail::next (lockCounter::detail::lock, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    lockCounter::detail::note();
    return lockCounter::detail::next (lockCounter::detail::tryLock, "pthread_mutex_trylock") (mutex);
}
#endif
