#pragma once

#include <cstring>

// Eight floats in one of the compiler's generic vectors, for the inner loops of the
// convolutions. Where the toolchain can dispatch on the running CPU, a kernel marked
// VEV_LANE_TARGETS gets an AVX2/FMA build besides the portable one.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
 #define VEV_LANE_TARGETS __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define VEV_LANE_TARGETS
#endif

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
namespace hsAudio::lanes
{
using Lanes = float __attribute__ ((vector_size (32)));
constexpr int width = (int) (sizeof (Lanes) / sizeof (float));

inline Lanes load (const float* p) noexcept
{
    Lanes v;
    std::memcpy (&v, p, sizeof v); // unaligned where a window slides by one sample
    return v;
}

inline void store (float* p, Lanes v) noexcept { std::memcpy (p, &v, sizeof v); }
} // namespace hsAudio::lanes
#pragma GCC diagnostic pop
