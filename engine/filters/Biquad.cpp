/*
 * Computes filter coefficients from a frequency, a Q and, for the peak, a gain, and evaluates a
 * finished section's response. The three designs share the same angle step and divide everything
 * by a0, because the section's process() has no a0 term and assumes it is 1.
 */
#include "engine/filters/Biquad.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// The low bound is tested first so it wins even at absurdly low rates.
double clampDesignFrequency (double frequencyHz, double sampleRate)
{
    if (frequencyHz < 10.0)
        return 10.0;
    // Staying below half the sample rate keeps sin(w) and thus alpha positive, which the designs
    // need for stable filters. At 48 kHz a request for 30 kHz becomes 21.6 kHz.
    return std::min (frequencyHz, 0.45 * sampleRate);
}

struct DesignAngles
{
    double cosW, alpha;
};

DesignAngles designAngles (double sampleRate, double frequencyHz, double q)
{
    const double w = twoPi * clampDesignFrequency (frequencyHz, sampleRate) / sampleRate;
    // q is a divisor here and must not be 0.
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}
} // namespace

void makePeakBiquad (BiquadCoefficients& s, double sampleRate, double frequencyHz, double q, double gainDb)
{
    const auto [cosW, alpha] = designAngles (sampleRate, frequencyHz, q);
    // The centre gain is alpha * a over alpha / a, which is a squared, hence 40 and not 20. At 12
    // dB a is about 2 and the peak about 4; at 0 dB both halves match and the signal passes
    // unchanged.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double a0 = 1.0 + alpha / a;
    s.b0 = (1.0 + alpha * a) / a0;
    s.b1 = -2.0 * cosW / a0;
    s.a1 = s.b1;
    s.b2 = (1.0 - alpha * a) / a0;
    s.a2 = (1.0 - alpha / a) / a0;
}

void makeLowPassBiquad (BiquadCoefficients& s, double sampleRate, double frequencyHz, double q)
{
    const auto [cosW, alpha] = designAngles (sampleRate, frequencyHz, q);
    const double a0 = 1.0 + alpha;
    // The b terms add up to the same as 1 + a1 + a2, so the gain at 0 Hz is exactly 1 in theory.
    s.b0 = (1.0 - cosW) / 2.0 / a0;
    s.b1 = (1.0 - cosW) / a0;
    s.b2 = s.b0;
    s.a1 = -2.0 * cosW / a0;
    s.a2 = (1.0 - alpha) / a0;
}

void makeHighPassBiquad (BiquadCoefficients& s, double sampleRate, double frequencyHz, double q)
{
    const auto [cosW, alpha] = designAngles (sampleRate, frequencyHz, q);
    const double a0 = 1.0 + alpha;
    // Here the b terms cancel out at 0 Hz, so a constant offset is removed.
    s.b0 = (1.0 + cosW) / 2.0 / a0;
    s.b1 = -(1.0 + cosW) / a0;
    s.b2 = s.b0;
    s.a1 = -2.0 * cosW / a0;
    s.a2 = (1.0 - alpha) / a0;
}

double biquadMagnitudeAt (const BiquadCoefficients& s, double frequencyHz, double sampleRate)
{
    const double w = twoPi * frequencyHz / sampleRate;
    // e = e^(-jw), e^2 = e^(-2jw)
    const double er = std::cos (w), ei = -std::sin (w);
    const double e2r = std::cos (2.0 * w), e2i = -std::sin (2.0 * w);

    // Numerator and denominator are evaluated on the unit circle, each as a real and an imaginary
    // part; z1 and z2 play no role.
    const double nr = s.b0 + s.b1 * er + s.b2 * e2r;
    const double ni = s.b1 * ei + s.b2 * e2i;
    const double dr = 1.0 + s.a1 * er + s.a2 * e2r;
    const double di = s.a1 * ei + s.a2 * e2i;

    // Smith's division: scale by the larger part of the denominator first.
    double qr, qi;
    // The ratio r then never exceeds 1 in size, which avoids squaring large values and dividing by
    // a part that is 0.
    if (std::abs (dr) >= std::abs (di))
    {
        const double r = di / dr;
        const double den = dr + di * r;
        qr = (nr + ni * r) / den;
        qi = (ni - nr * r) / den;
    }
    else
    {
        const double r = dr / di;
        const double den = dr * r + di;
        qr = (nr * r + ni) / den;
        qi = (ni * r - nr) / den;
    }
    return std::hypot (qr, qi);
}
