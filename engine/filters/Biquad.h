#pragma once

// One second-order section of the engine's own filters (RBJ cookbook designs).
// Coefficients and state are doubles even on float audio: the sample is widened,
// filtered in transposed direct form II and narrowed again.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    inline double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    inline float process (float x) noexcept { return (float) process ((double) x); }

    void clearState() noexcept { z1 = z2 = 0.0; }
};

// The designs write the five coefficients only, never z1/z2, so a running filter
// can be redesigned in place without a click.
void makePeakBiquad (BiquadCoefficients& section, double sampleRate, double frequencyHz, double q, double gainDb);
void makeLowPassBiquad (BiquadCoefficients& section, double sampleRate, double frequencyHz, double q);
void makeHighPassBiquad (BiquadCoefficients& section, double sampleRate, double frequencyHz, double q);

// Linear magnitude at one frequency (frequency before sample rate, unlike the designs).
double biquadMagnitudeAt (const BiquadCoefficients& section, double frequencyHz, double sampleRate);
