#pragma once

#include "engine/filters/Biquad.h"

#include <emmintrin.h>

// Two BiquadCoefficients sections, one per channel, run side by side in the two lanes
// of one SSE2 register: the left and right filters of a stereo cascade cost one
// section's instructions. Designs still come from the BiquadCoefficients functions;
// only the coefficients are copied in, so the lanes' state survives a redesign.
struct StereoBiquad
{
    __m128d b0 = _mm_set1_pd (1.0), b1 = _mm_setzero_pd(), b2 = _mm_setzero_pd();
    __m128d a1 = _mm_setzero_pd(), a2 = _mm_setzero_pd();
    __m128d z1 = _mm_setzero_pd(), z2 = _mm_setzero_pd();

    void setCoefficients (const BiquadCoefficients& left, const BiquadCoefficients& right) noexcept
    {
        b0 = _mm_set_pd (right.b0, left.b0);
        b1 = _mm_set_pd (right.b1, left.b1);
        b2 = _mm_set_pd (right.b2, left.b2);
        a1 = _mm_set_pd (right.a1, left.a1);
        a2 = _mm_set_pd (right.a2, left.a2);
    }

    void setCoefficients (const BiquadCoefficients& both) noexcept { setCoefficients (both, both); }

    void clearState() noexcept { z1 = z2 = _mm_setzero_pd(); }

    // Transposed direct form II, lane 0 left, lane 1 right.
    inline __m128d process (__m128d x) noexcept
    {
        const __m128d y = _mm_add_pd (_mm_mul_pd (b0, x), z1);
        z1 = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1, x), _mm_mul_pd (a1, y)), z2);
        z2 = _mm_sub_pd (_mm_mul_pd (b2, x), _mm_mul_pd (a2, y));
        return y;
    }
};

// Runs samples [begin, end) of a stereo pair through a cascade of sections, in place.
inline void processStereoCascade (StereoBiquad* __restrict sections, int count, float* __restrict left,
                                  float* __restrict right, int begin, int end) noexcept
{
    for (int i = begin; i < end; ++i)
    {
        __m128d x = _mm_set_pd ((double) right[i], (double) left[i]);
        for (int k = 0; k < count; ++k)
            x = sections[k].process (x);
        left[i] = (float) _mm_cvtsd_f64 (x);
        right[i] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x));
    }
}
