/*
 * Designs correction gains from a target and a live profile row, then checks the gains and the
 * response they produce. Rows start from liveRow and are changed by plus; designMatchEq or
 * designMatchEqFull fills an array of matchBandCount gains, and matchEqResponseDb turns that array
 * back into decibels at a given frequency. Limits are tested on a dense frequency grid as well as
 * on the gains, because the combined response of the bands can differ from any single gain.
 */
#include "engine/analysis/MatchEqDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double fs = 48000.0;

// A smooth guitar-like live row: a broad mid hump, falling highs.
ProfileCurve::Row liveRow()
{
    ProfileCurve::Row r {};
    for (int b = 0; b < profileBandCount; ++b)
        r[(size_t) b] = (float) (8.0 * std::sin (b / 24.0) - 0.12 * b);
    return r;
}

// shape receives the band index and returns the decibels to add. It is a plain function pointer,
// so the lambdas passed in cannot capture anything.
ProfileCurve::Row plus (const ProfileCurve::Row& row, double (*shape) (int))
{
    ProfileCurve::Row r = row;
    for (int b = 0; b < profileBandCount; ++b)
        r[(size_t) b] = (float) (r[(size_t) b] + shape (b));
    return r;
}

// Gives 512 logarithmically spaced points, from 60 Hz at l = 0 to 60 x 200 = 12000 Hz at l = 511.
double testFrequency (int l) { return 60.0 * std::pow (200.0, l / 511.0); }

// Limits of the gentle style, written out from the table of boosts and cuts.
double gentleBoost (double f) { return f < 100 ? 1.5 : f < 500 ? 2.5 : f < 5000 ? 3.5 : 2.5; }
// Returned as a positive amount that the caller negates. Boosts and cuts have different steps: at
// 3 kHz the limits are 3.5 dB up but 2.5 dB down.
double gentleCut (double f) { return f < 100 ? 3.0 : f < 1500 ? 3.5 : 2.5; }

// RMS distance between two rows over 180 Hz..4 kHz after removing the mean difference,
// which the design deliberately leaves to the level matching.
double shapeError (const ProfileCurve::Row& a, const ProfileCurve::Row& b)
{
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int i = 0; i < profileBandCount; ++i)
    {
        const double f = profileBandCentreHz (i);
        if (f < 180.0 || f > 4000.0)
            continue;
        const double d = (double) a[(size_t) i] - b[(size_t) i];
        sum += d;
        sumSq += d * d;
        ++n;
    }
    // Mean of the squares minus the square of the mean, so a uniform 6 dB offset gives 36 - 36 =
    // 0.
    return std::sqrt (sumSq / n - (sum / n) * (sum / n));
}
} // namespace

TEST (MatchEqDesign, ZeroGainsGiveAFlatResponse)
{
    const float zeros[matchBandCount] {};
    // The list reaches past the 60 Hz to 12 kHz span of the other checks on both sides.
    for (double f : { 20.0, 60.0, 1000.0, 12000.0, 20000.0 })
        EXPECT_EQ (matchEqResponseDb (zeros, f, fs), 0.0f) << f;
}

TEST (MatchEqDesign, NothingToCorrectGivesZeros)
{
    const auto live = liveRow();
    auto broken = live;
    broken[40] = std::numeric_limits<float>::quiet_NaN();
    // A real difference between the rows, so that zeros in the two NaN cases come from the bad
    // value and not from having nothing to correct.
    const auto tilted = plus (live, [] (int b) { return b / 10.0; });
    struct Case
    {
        const char* what;
        ProfileCurve::Row target, live;
        double rate;
    };
    const Case cases[] = {
        { "identical", live, live, fs },
        { "uniform +6 dB", plus (live, [] (int) { return 6.0; }), live, fs },
        { "uniform -9 dB", plus (live, [] (int) { return -9.0; }), live, fs },
        { "a NaN in the live row", tilted, broken, fs },
        { "a NaN sample rate", tilted, live, std::numeric_limits<double>::quiet_NaN() },
    };
    for (const auto& c : cases)
        for (int style : { 0, 1 })
        {
            float g[matchBandCount];
            // The filler 99 exposes a band that the design leaves unwritten.
            std::fill (std::begin (g), std::end (g), 99.0f);
            designMatchEq (g, c.target, c.live, c.rate, style);
            for (int k = 0; k < matchBandCount; ++k)
                EXPECT_NEAR (g[k], 0.0f, 1e-4f) << c.what << " style " << style << " band " << k;
        }
}

TEST (MatchEqDesign, GentleStyleStaysWithinItsLimits)
{
    const auto live = liveRow();
    // Large differences of both signs push every band against its limits.
    const auto target = plus (live, [] (int b) { return 25.0 * std::sin (b / 7.0) + 0.2 * b; });
    float g[matchBandCount];
    designMatchEq (g, target, live, fs, 0);
    for (int k = 0; k < matchBandCount; ++k)
    {
        // Band frequencies are spaced logarithmically, from 60 Hz at k = 0 to 12 kHz at k = 39.
        const double f = 60.0 * std::pow (200.0, k / 39.0);
        EXPECT_LE (g[k], gentleBoost (f) + 1e-6) << k;
        EXPECT_GE (g[k], -gentleCut (f) - 1e-6) << k;
    }
    for (int l = 0; l < 512; ++l)
    {
        const double f = testFrequency (l), r = matchEqResponseDb (g, f, fs);
        EXPECT_LE (r, gentleBoost (f) + 1e-3) << f;
        EXPECT_GE (r, -gentleCut (f) - 1e-3) << f;
    }

    // Styles other than 1 are the gentle design.
    float other[matchBandCount];
    designMatchEq (other, target, live, fs, 7);
    for (int k = 0; k < matchBandCount; ++k)
        EXPECT_EQ (other[k], g[k]);
}

TEST (MatchEqDesign, FullStyleIsBoundedByItsLimiter)
{
    const auto live = liveRow();
    // Bands 61 to 69 ask for 40 dB and their neighbours for none, far more than the limiter lets
    // through.
    const auto target = plus (live, [] (int b) { return b > 60 && b < 70 ? 40.0 : 0.0; });
    float g[matchBandCount];
    designMatchEqFull (g, target, live, fs);
    double peak = 0.0;
    for (int l = 0; l < 512; ++l)
        peak = std::max (peak, (double) std::abs (matchEqResponseDb (g, testFrequency (l), fs)));
    EXPECT_LE (peak, 15.01);
    EXPECT_GT (peak, 10.0); // the bump is corrected, only limited
    // Single gains get a wider bound than the response, as bands of opposite sign may partly
    // cancel.
    for (float v : g)
        EXPECT_LE (std::abs (v), 30.0f);
}

TEST (MatchEqDesign, CorrectionMovesLiveTowardsTarget)
{
    const auto live = liveRow();
    // Runs from -6 dB at band 0 through 0 at band 64, so its average is near zero and nearly all
    // of it is shape.
    const auto tilt = [] (int b) { return 6.0 * (b - 64) / 64.0; }; // about 12 dB of treble tilt
    const auto target = plus (live, tilt);
    struct Case
    {
        int style;
        double maxRemainingFraction;
    };
    // The gentle style may leave 30 % of the shape error because its limits stop it early; the
    // full style may leave 5 %.
    for (const auto c : { Case { 0, 0.3 }, Case { 1, 0.05 } })
    {
        float g[matchBandCount];
        designMatchEq (g, target, live, fs, c.style);
        ProfileCurve::Row corrected = live;
        // Row and response are both in decibels, so adding them applies the correction.
        for (int b = 0; b < profileBandCount; ++b)
            corrected[(size_t) b] += matchEqResponseDb (g, profileBandCentreHz (b), fs);
        const double before = shapeError (live, target), after = shapeError (corrected, target);
        EXPECT_LT (after, c.maxRemainingFraction * before) << "style " << c.style << ": " << before << " -> " << after;
    }
}
