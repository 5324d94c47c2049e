#pragma once

#include "engine/filters/Biquad.h"

// Two BiquadCoefficients sections, one per channel, run side by side in the two lanes
// of one vector register: the left and right filters of a stereo cascade cost one
// section's instructions. The lanes are the compiler's generic vectors, so the same
// code becomes SSE2 on x86-64 and NEON on arm64. Designs still come from the
// BiquadCoefficients functions; only the coefficients are copied in, so the lanes'
// state survives a redesign.
struct StereoBiquad
{
    using Lanes = double __attribute__ ((vector_size (16))); // lane 0 left, lane 1 right

    Lanes b0 { 1.0, 1.0 }, b1 {}, b2 {};
    Lanes a1 {}, a2 {};
    Lanes z1 {}, z2 {};

    void setCoefficients (const BiquadCoefficients& left, const BiquadCoefficients& right) noexcept
    {
        b0 = Lanes { left.b0, right.b0 };
        b1 = Lanes { left.b1, right.b1 };
        b2 = Lanes { left.b2, right.b2 };
        a1 = Lanes { left.a1, right.a1 };
        a2 = Lanes { left.a2, right.a2 };
    }

    void setCoefficients (const BiquadCoefficients& both) noexcept { setCoefficients (both, both); }

    void clearState() noexcept { z1 = z2 = Lanes {}; }
    bool isAtRest() const noexcept { return z1[0] == 0.0 && z1[1] == 0.0 && z2[0] == 0.0 && z2[1] == 0.0; }

    // Transposed direct form II.
    inline Lanes process (Lanes x) noexcept
    {
        const Lanes y = b0 * x + z1;
        z1 = (b1 * x - a1 * y) + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Runs samples [begin, end) of a stereo pair through a cascade of sections, in place.
inline void processStereoCascade (StereoBiquad* __restrict sections, int count, float* __restrict left,
                                  float* __restrict right, int begin, int end) noexcept
{
    for (int i = begin; i < end; ++i)
    {
        StereoBiquad::Lanes x { (double) left[i], (double) right[i] };
        for (int k = 0; k < count; ++k)
            x = sections[k].process (x);
        left[i] = (float) x[0];
        right[i] = (float) x[1];
    }
}
