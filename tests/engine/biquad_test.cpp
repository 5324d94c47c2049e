/*
 * Holds the biquad design functions to a second calculation that shares no code with them. The raw
 * helpers return textbook coefficients before division by a0, refAt evaluates them with complex
 * numbers, and the tests compare that with biquadMagnitudeAt on a section filled by the matching
 * make function. The other tests fix the edge rules: frequency clamping, filter memory that
 * survives a redesign, and a bad denominator that stays visible in the result.
 */
#include "engine/filters/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Independent reference: evaluate H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2)
// with std::complex from the raw (undivided) cookbook coefficients.
double referenceMagnitude (double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs)
{
    // This is z^-1 on the unit circle at f. At f = fs / 4 the angle is -pi / 2, so zInv is -i and
    // its square is -1.
    const std::complex<double> zInv = std::polar (1.0, -2.0 * pi * f / fs);
    const auto num = b0 + b1 * zInv + b2 * zInv * zInv;
    const auto den = a0 + a1 * zInv + a2 * zInv * zInv;
    return std::abs (num / den);
}

struct RawDesign
{
    double b0, b1, b2, a0, a1, a2;
};

// The exponent divides by 40 because the gain enters twice: at the design frequency the response
// is (alpha * a) / (alpha / a) = a^2. For +6 dB, a is about 1.413 and a^2 about 1.995.
RawDesign rawPeak (double fs, double f, double q, double gainDb)
{
    const double w = 2.0 * pi * f / fs, alpha = std::sin (w) / (2.0 * q), a = std::pow (10.0, gainDb / 40.0);
    return { 1.0 + alpha * a, -2.0 * std::cos (w), 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * std::cos (w), 1.0 - alpha / a };
}

// At DC the numerator and the denominator both sum to 2 - 2c, so the gain there is exactly 1.
RawDesign rawLowPass (double fs, double f, double q)
{
    const double w = 2.0 * pi * f / fs, alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
    return { (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

// The numerator sums to 0 at DC, which blocks it. At half the sample rate both sums are 2 + 2c, so
// the gain there is 1.
RawDesign rawHighPass (double fs, double f, double q)
{
    const double w = 2.0 * pi * f / fs, alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
    return { (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
}

double refAt (const RawDesign& d, double f, double fs)
{
    return referenceMagnitude (d.b0, d.b1, d.b2, d.a0, d.a1, d.a2, f, fs);
}
} // namespace

TEST (Biquad, DefaultSectionPassesEverything)
{
    BiquadCoefficients s;
    for (double f : { 1.0, 100.0, 1000.0, 20000.0 })
        EXPECT_DOUBLE_EQ (biquadMagnitudeAt (s, f, 48000.0), 1.0);
    EXPECT_FLOAT_EQ (s.process (0.25f), 0.25f);
}

TEST (Biquad, ZeroDbPeakIsFlat)
{
    BiquadCoefficients s;
    // At 0 dB the amplitude factor is 1, so alpha * a equals alpha / a and numerator and
    // denominator are the same polynomial. That is why the b and a coefficients must agree.
    makePeakBiquad (s, 48000.0, 1000.0, 0.7, 0.0);
    EXPECT_DOUBLE_EQ (s.b0, 1.0);
    EXPECT_DOUBLE_EQ (s.b1, s.a1);
    EXPECT_DOUBLE_EQ (s.b2, s.a2);
    for (double f : { 50.0, 1000.0, 15000.0 })
        EXPECT_NEAR (biquadMagnitudeAt (s, f, 48000.0), 1.0, 1e-12);
}

TEST (Biquad, MagnitudesMatchCookbookReference)
{
    const double fs = 48000.0;
    struct Case
    {
        const char* name;
        BiquadCoefficients section;
        RawDesign raw;
    };
    // The anchor checks after the loop pick cases by index, 0 for the +6 dB peak and 2 for the
    // low-pass, so the order of insertion matters.
    std::vector<Case> cases;
    {
        Case c { "peak +6 dB at 1 kHz", {}, rawPeak (fs, 1000.0, 1.0, 6.0) };
        makePeakBiquad (c.section, fs, 1000.0, 1.0, 6.0);
        cases.push_back (c);
    }
    {
        Case c { "peak -9 dB at 3 kHz", {}, rawPeak (fs, 3000.0, 2.5, -9.0) };
        makePeakBiquad (c.section, fs, 3000.0, 2.5, -9.0);
        cases.push_back (c);
    }
    {
        Case c { "low-pass 2 kHz", {}, rawLowPass (fs, 2000.0, 0.707) };
        makeLowPassBiquad (c.section, fs, 2000.0, 0.707);
        cases.push_back (c);
    }
    {
        Case c { "high-pass 120 Hz", {}, rawHighPass (fs, 120.0, 0.707) };
        makeHighPassBiquad (c.section, fs, 120.0, 0.707);
        cases.push_back (c);
    }
    for (const auto& c : cases)
        for (double f : { 40.0, 120.0, 1000.0, 2000.0, 3000.0, 10000.0, 20000.0 })
            EXPECT_NEAR (biquadMagnitudeAt (c.section, f, fs), refAt (c.raw, f, fs), 1e-9) << c.name << " at " << f;

    // Anchor points that hold for any correct design.
    EXPECT_NEAR (20.0 * std::log10 (biquadMagnitudeAt (cases[0].section, 1000.0, fs)), 6.0, 1e-9);
    // At its design frequency this low-pass has a magnitude equal to q, here 0.707 or about -3.01
    // dB.
    EXPECT_NEAR (20.0 * std::log10 (biquadMagnitudeAt (cases[2].section, 2000.0, fs)), 20.0 * std::log10 (0.707), 1e-6);
}

TEST (Biquad, DesignFrequencyIsClamped)
{
    const double fs = 48000.0;
    struct Case
    {
        double requested, used;
    };
    // Requests under 10 Hz, negative ones included, are designed at 10 Hz. The upper limit is 0.45
    // * 48000 = 21600 Hz, which the 30000 Hz request runs into.
    for (const auto c : { Case { 5.0, 10.0 }, Case { -3.0, 10.0 }, Case { 30000.0, 21600.0 } })
    {
        BiquadCoefficients got, expected;
        makeLowPassBiquad (got, fs, c.requested, 0.8);
        makeLowPassBiquad (expected, fs, c.used, 0.8);
        EXPECT_DOUBLE_EQ (got.b0, expected.b0) << c.requested;
        EXPECT_DOUBLE_EQ (got.a1, expected.a1) << c.requested;
        EXPECT_DOUBLE_EQ (got.a2, expected.a2) << c.requested;
        EXPECT_NEAR (biquadMagnitudeAt (got, 500.0, fs), refAt (rawLowPass (fs, c.used, 0.8), 500.0, fs), 1e-9);
    }
    // The 10 Hz bound wins even where 0.45 * rate is below it.
    BiquadCoefficients tiny, tenHz;
    makeHighPassBiquad (tiny, 20.0, 15.0, 0.7);
    makeHighPassBiquad (tenHz, 20.0, 10.0, 0.7);
    EXPECT_DOUBLE_EQ (tiny.b0, tenHz.b0);
}

TEST (Biquad, RedesignKeepsState)
{
    BiquadCoefficients s;
    s.z1 = 0.125;
    s.z2 = -0.5;
    // No sample is processed between the designs, so only the design functions could alter z1 and
    // z2. Clearing them would cut off the filter's ringing when a control moves during playback.
    makePeakBiquad (s, 44100.0, 800.0, 1.2, 4.0);
    makeLowPassBiquad (s, 44100.0, 800.0, 1.2);
    makeHighPassBiquad (s, 44100.0, 800.0, 1.2);
    EXPECT_EQ (s.z1, 0.125);
    EXPECT_EQ (s.z2, -0.5);
}

TEST (Biquad, ZeroDenominatorIsNotFinite)
{
    BiquadCoefficients s;
    s.a1 = -2.0; // D = 1 - 2 e + e^2 vanishes at DC
    s.a2 = 1.0;
    // Infinity and NaN both satisfy this check; a finite substitute value would not.
    EXPECT_FALSE (std::isfinite (biquadMagnitudeAt (s, 0.0, 48000.0)));
    s.a1 = std::nan ("");
    EXPECT_TRUE (std::isnan (biquadMagnitudeAt (s, 1000.0, 48000.0)));
}
