/*
 * Computes the peak-section gains that move a live spectrum towards a target. Both styles take the
 * target-minus-live difference per profile band, trust it less where either row is far below its
 * own peak, remove a level offset, smooth the rest and fit the sections to it. The fit assumes
 * that a section's response scales with its gain, so a limiter afterwards measures the real
 * combined response and shrinks all gains together. The gentle style keeps to limits that vary
 * with frequency, the full style to about 15 dB. Input that fails the checks leaves all gains at
 * zero.
 */
#include "engine/analysis/MatchEqDesign.h"

#include "engine/filters/Biquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double matchQ = 5.0;
constexpr int limiterFrequencyCount = 512;
constexpr int limiterPasses = 4;

using MatchSections = std::array<BiquadCoefficients, matchBandCount>;
using Basis = std::array<std::array<double, matchBandCount>, profileBandCount>;

MatchSections designSections (const float* gainsDb, double sampleRate)
{
    MatchSections sections;
    for (int k = 0; k < matchBandCount; ++k)
        makePeakBiquad (sections[(size_t) k], sampleRate, matchBandCentreHz (k), matchQ, gainsDb[k]);
    return sections;
}

double sectionDb (const BiquadCoefficients& section, double frequencyHz, double sampleRate)
{
    return 20.0 * std::log10 (std::max (biquadMagnitudeAt (section, frequencyHz, sampleRate), 1e-12));
}

double responseDb (const MatchSections& sections, double frequencyHz, double sampleRate)
{
    double sum = 0.0;
    for (const auto& s : sections)
        sum += sectionDb (s, frequencyHz, sampleRate);
    return sum;
}

// The response of each section at 1 dB, sampled at the profile bands: the fit treats
// a section's response as proportional to its gain.
Basis basisResponse (double sampleRate)
{
    Basis basis;
    for (int k = 0; k < matchBandCount; ++k)
    {
        BiquadCoefficients unit;
        makePeakBiquad (unit, sampleRate, matchBandCentreHz (k), matchQ, 1.0);
        for (int b = 0; b < profileBandCount; ++b)
            basis[(size_t) b][(size_t) k] = sectionDb (unit, profileBandCentreHz (b), sampleRate);
    }
    return basis;
}

// Logarithmic spacing from 60 Hz (l = 0) to 12 kHz (l = 511), about 1 % per step.
float limiterFrequencyHz (int l)
{
    return 60.0f * std::pow (200.0f, (float) l / (float) (limiterFrequencyCount - 1));
}

// The gentle style may boost and cut less where the ear or the guitar is sensitive.
struct GainLimits
{
    // Both are positive magnitudes in dB; clampToLimits() negates the cut.
    double boost, cut;
};

GainLimits gentleLimits (double f)
{
    if (f < 100.0) return { 1.5, 3.0 };
    if (f < 500.0) return { 2.5, 3.5 };
    if (f < 1500.0) return { 3.5, 3.5 };
    if (f < 5000.0) return { 3.5, 2.5 };
    return { 2.5, 2.5 };
}

double clampToLimits (double v, GainLimits limits) { return juce::jlimit (-limits.cut, limits.boost, v); }

struct RowPeaks
{
    float target, live;
};

RowPeaks rowPeaks (const ProfileCurve::Row& target, const ProfileCurve::Row& live)
{
    return { *std::max_element (target.begin(), target.end()), *std::max_element (live.begin(), live.end()) };
}

void scaleGains (float* gainsDb, float factor)
{
    for (int k = 0; k < matchBandCount; ++k)
        gainsDb[k] *= factor;
}

// Regularised least squares by coordinate descent: each step finds the best value for one gain
// with the others held. Clamping inside the sweep, not after it, lets the other bands make up for
// a gain that has hit its limit.
void gentleFit (float* gainsDb, const std::array<double, profileBandCount>& desired, double sampleRate)
{
    const Basis s = basisResponse (sampleRate);
    double basisPower[matchBandCount] {};
    for (int b = 0; b < profileBandCount; ++b)
        for (int k = 0; k < matchBandCount; ++k)
            basisPower[k] += s[(size_t) b][(size_t) k] * s[(size_t) b][(size_t) k];

    // The gains must start at zero to agree with the zeroed model below.
    std::fill (gainsDb, gainsDb + matchBandCount, 0.0f);
    std::array<double, profileBandCount> model {}; // sum over j of g[j] s[b][j], kept current
    for (int sweep = 0; sweep < 80; ++sweep)
    {
        for (int k = 0; k < matchBandCount; ++k)
        {
            double numerator = 0.0;
            for (int b = 0; b < profileBandCount; ++b)
            {
                // Removes this band's own share, so the numerator measures what the other bands
                // leave unexplained.
                const double others = model[(size_t) b] - gainsDb[k] * s[(size_t) b][(size_t) k];
                numerator += s[(size_t) b][(size_t) k] * (desired[(size_t) b] - others);
            }
            const float old = gainsDb[k];
            // The 0.6 pulls gains towards zero and keeps the divisor positive: a numerator of 6
            // over a power of 2.4 gives 2 dB instead of 2.5.
            gainsDb[k] = (float) clampToLimits (numerator / (0.6 + basisPower[k]), gentleLimits (matchBandCentreHz (k)));
            // Taken from the stored, clamped float, so the model follows the gains that are really
            // kept.
            const double change = (double) gainsDb[k] - old;
            for (int b = 0; b < profileBandCount; ++b)
                model[(size_t) b] += change * s[(size_t) b][(size_t) k];
        }
    }
}

// Scales the whole set down until its response stays inside the frequency-dependent limits.
void gentleLimiter (float* gainsDb, double sampleRate)
{
    // Responses do not scale exactly with gain, so the result is measured again after each
    // scaling, for at most four passes.
    for (int pass = 0; pass < limiterPasses; ++pass)
    {
        const auto sections = designSections (gainsDb, sampleRate);
        double scale = 1.0;
        for (int l = 0; l < limiterFrequencyCount; ++l)
        {
            const double f = limiterFrequencyHz (l);
            const double r = (float) responseDb (sections, f, sampleRate); // as matchEqResponseDb reports it
            if (std::abs (r) > 0.001)
            {
                const auto limits = gentleLimits (f);
                // The worst frequency decides: +5 dB at 1 kHz, where 3.5 is allowed, gives 0.7,
                // and the gains are then multiplied by 0.693.
                scale = std::min (scale, (r > 0.0 ? limits.boost : limits.cut) / std::abs (r));
            }
        }
        if (scale >= 0.999)
            return;
        scaleGains (gainsDb, 0.99f * (float) scale);
    }
}

// A non-finite row or rate would turn every gain into NaN; such a pair gets a flat equaliser.
bool usable (const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate)
{
    const auto finite = [] (float v) { return std::isfinite (v); };
    return sampleRate > 0.0 && std::isfinite (sampleRate) && std::all_of (target.begin(), target.end(), finite)
           && std::all_of (live.begin(), live.end(), finite);
}

void designMatchEqGentle (float* gainsDb, const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate)
{
    std::fill (gainsDb, gainsDb + matchBandCount, 0.0f);
    if (! usable (target, live, sampleRate))
        return;

    const auto peaks = rowPeaks (target, live);
    std::array<double, profileBandCount> d {}, c {};
    std::vector<double> confidentDifferences;
    for (int b = 0; b < profileBandCount; ++b)
    {
        const double f = profileBandCentreHz (b);
        d[(size_t) b] = (double) target[(size_t) b] - live[(size_t) b];
        // The weaker of the two rows counts, each measured against its own peak.
        const double depth = std::min ((double) live[(size_t) b] - peaks.live, (double) target[(size_t) b] - peaks.target);
        // Full confidence down to 25 dB below the peak, none from 45 dB down; 35 dB below gives
        // 0.5.
        c[(size_t) b] = juce::jlimit (0.0, 1.0, (depth + 45.0) / 20.0);
        // Above 0.75 means less than 30 dB below the peak in both rows.
        if (f >= 180.0 && f <= 4000.0 && c[(size_t) b] > 0.75)
            confidentDifferences.push_back (d[(size_t) b]);
    }

    // With no confident band there is no offset to estimate, and the median below would
    // dereference an empty vector.
    if (confidentDifferences.empty())
        return;

    // The median of the confident mid-band differences is a level offset, not tone.
    const auto middle = confidentDifferences.begin() + (std::ptrdiff_t) (confidentDifferences.size() / 2);
    // Only the middle element needs its sorted place. For an even count it is the upper of the two
    // middle values: 1, 2, 3, 8 gives 3.
    std::nth_element (confidentDifferences.begin(), middle, confidentDifferences.end());
    const double offset = *middle;

    std::array<double, profileBandCount> desired {};
    for (int w = 0; w < profileBandCount; ++w)
    {
        double weightedSum = 0.0, weights = 0.0;
        // Triangular window over up to nine bands, with weights 5 at the centre down to 1 at the
        // edges, each times its confidence. Dividing by the sum of weights keeps the average right
        // where the window is cut off at the ends.
        for (int b = std::max (0, w - 4); b <= std::min (profileBandCount - 1, w + 4); ++b)
        {
            const double weight = (5 - std::abs (b - w)) * c[(size_t) b];
            weightedSum += weight * (d[(size_t) b] - offset);
            weights += weight;
        }
        const double smoothed = weights > 0.0 ? weightedSum / weights : 0.0;
        const double f = profileBandCentreHz (w);
        // Full effect up to 8 kHz, none from 12 kHz; the low fade rises from 60 to 120 Hz. At 10
        // kHz half of the correction remains.
        const double highFade = juce::jlimit (0.0, 1.0, (12000.0 - f) / 4000.0);
        const double lowFade = juce::jlimit (0.0, 1.0, (f - 60.0) / 60.0);
        desired[(size_t) w] = clampToLimits (smoothed, gentleLimits (f)) * c[(size_t) w] * highFade * lowFade;
    }

    gentleFit (gainsDb, desired, sampleRate);
    gentleLimiter (gainsDb, sampleRate);
}
} // namespace

float matchEqResponseDb (const float* gainsDb, double frequencyHz, double sampleRate)
{
    // Designs all sections anew on each call, so evaluating many frequencies repeats that work.
    return (float) responseDb (designSections (gainsDb, sampleRate), frequencyHz, sampleRate);
}

void designMatchEq (float* gainsDb, const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate,
                    int style)
{
    // Any style value other than 1 selects the gentle design.
    if (style == 1)
        designMatchEqFull (gainsDb, target, live, sampleRate);
    else
        designMatchEqGentle (gainsDb, target, live, sampleRate);
}

void designMatchEqFull (float* gainsDb, const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate)
{
    std::fill (gainsDb, gainsDb + matchBandCount, 0.0f);
    if (! usable (target, live, sampleRate))
        return;

    const auto peaks = rowPeaks (target, live);
    std::array<double, profileBandCount> d {}, c {};
    double confidenceSum = 0.0;
    for (int b = 0; b < profileBandCount; ++b)
    {
        d[(size_t) b] = (double) target[(size_t) b] - live[(size_t) b];
        const float depth = std::min (live[(size_t) b] - peaks.live, target[(size_t) b] - peaks.target);
        // A steeper ramp than the gentle style: none at 50 dB below the peak, full from 40 dB; 47
        // dB below gives 0.3.
        c[(size_t) b] = juce::jlimit (0.0, 1.0, ((double) depth + 50.0) / 10.0);
        confidenceSum += c[(size_t) b];
    }
    // Guards the division by this sum below; the gains stay flat.
    if (confidenceSum < 1e-6)
        return;

    // The level offset here is a confidence-weighted mean over all bands. Differences of 6 and 2
    // dB with confidences 1 and 0.5 give 7 / 1.5 = 4.67 dB.
    double offset = 0.0;
    for (int b = 0; b < profileBandCount; ++b)
        offset += c[(size_t) b] * d[(size_t) b];
    offset /= confidenceSum;

    std::array<double, profileBandCount> desired {};
    for (int w = 0; w < profileBandCount; ++w)
    {
        double weightedSum = 0.0, weights = 0.0;
        for (int b = std::max (0, w - 3); b <= std::min (profileBandCount - 1, w + 3); ++b)
        {
            // Gaussian window with a width of 0.8 bands: a direct neighbour weighs about 0.46 and
            // the next one 0.04, so this smooths far less than the gentle style.
            const double x = (b - w) / 0.8;
            const double weight = std::exp (-0.5 * x * x) * c[(size_t) b];
            weightedSum += weight * (d[(size_t) b] - offset);
            weights += weight;
        }
        desired[(size_t) w] = weights > 0.0 ? c[(size_t) w] * juce::jlimit (-15.0, 15.0, weightedSum / weights) : 0.0;
    }

    // Normal equations with a small ridge, solved by a fixed number of Gauss-Seidel sweeps.
    const Basis s = basisResponse (sampleRate);
    double a[matchBandCount][matchBandCount] {};
    double y[matchBandCount] {};
    for (int b = 0; b < profileBandCount; ++b)
        for (int k = 0; k < matchBandCount; ++k)
        {
            y[k] += s[(size_t) b][(size_t) k] * desired[(size_t) b];
            for (int j = 0; j < matchBandCount; ++j)
                a[k][j] += s[(size_t) b][(size_t) k] * s[(size_t) b][(size_t) j];
        }
    // Keeps every diagonal entry at 0.05 or more, so the division below is defined, and makes the
    // matrix positive definite, for which Gauss-Seidel converges.
    for (int k = 0; k < matchBandCount; ++k)
        a[k][k] += 0.05;

    double x[matchBandCount] {};
    for (int sweep = 0; sweep < 400; ++sweep)
        for (int k = 0; k < matchBandCount; ++k)
        {
            // Entries below k already hold this sweep's values, so updating x in place is part of
            // the method.
            double sum = y[k];
            for (int j = 0; j < matchBandCount; ++j)
                if (j != k)
                    sum -= a[k][j] * x[j];
            x[k] = sum / a[k][k];
        }
    // Clamped only after solving, so the other bands do not adjust to a gain cut off here.
    for (int k = 0; k < matchBandCount; ++k)
        gainsDb[k] = (float) juce::jlimit (-30.0, 30.0, x[k]);

    for (int pass = 0; pass < limiterPasses; ++pass)
    {
        const auto sections = designSections (gainsDb, sampleRate);
        double peak = 0.0;
        for (int l = 0; l < limiterFrequencyCount; ++l)
            peak = std::max (peak, (double) std::abs ((float) responseDb (sections, limiterFrequencyHz (l), sampleRate)));
        if (peak <= 15.01)
            return;
        // A peak of 20 dB gives a factor of 0.7425; the extra 1 % helps the next pass to land
        // under the 15.01 dB threshold.
        scaleGains (gainsDb, (float) (15.0 / peak) * 0.99f);
    }
}
