/*
 * Checks the band layout of tone curves, their JSON form and the effect of the two equalisers on
 * them. The fixed three-row curve from sampleCurve is written out, read back, damaged on purpose
 * or equalised. Equaliser results are compared with a separately computed peak filter response
 * rather than with the engine's own filter code. Since an equalised row is shifted to average 0
 * dB, expected values are either centred the same way or taken as differences between bands.
 */
#include "engine/analysis/CurveEqualisers.h"
#include "engine/analysis/ProfileCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The rows differ so that a mix-up shows, and none is centred: linked averages 0.875 dB and left
// -4.4375 dB. Values stay within 17 dB of zero, far inside the 180 dB the JSON reader accepts.
ProfileCurve sampleCurve()
{
    ProfileCurve c;
    c.name = "Sample tone";
    for (int i = 0; i < profileBandCount; ++i)
    {
        c.linked[(size_t) i] = 0.25f * (float) i - 15.0f;
        c.left[(size_t) i] = -0.125f * (float) i + 3.5f;
        c.right[(size_t) i] = (float) std::sin (i * 0.1) * 12.0f;
    }
    c.valid = true;
    return c;
}

double rowMean (const ProfileCurve::Row& row)
{
    double s = 0.0;
    for (float v : row)
        s += v;
    return s / profileBandCount;
}

// Peak response in dB from the textbook cookbook formula, evaluated with std::complex.
double referencePeakDb (double fs, double f0, double q, double gainDb, double f)
{
    // The gain is divided by 40 because a enters both numerator and denominator: at f0 the ratio
    // is a squared, which is 10^(gainDb / 20).
    const double w = 2.0 * pi * f0 / fs, alpha = std::sin (w) / (2.0 * q), a = std::pow (10.0, gainDb / 40.0);
    // The negative angle makes z the one-sample delay. The coefficients are left unnormalised, as
    // a common factor would cancel in the ratio.
    const std::complex<double> z = std::polar (1.0, -2.0 * pi * f / fs);
    const auto num = (1.0 + alpha * a) - 2.0 * std::cos (w) * z + (1.0 - alpha * a) * z * z;
    const auto den = (1.0 + alpha / a) - 2.0 * std::cos (w) * z + (1.0 - alpha / a) * z * z;
    return 20.0 * std::log10 (std::abs (num / den));
}
} // namespace

TEST (ProfileCurve, BandCentresSpanSixtyHzToTwelveKilohertz)
{
    EXPECT_FLOAT_EQ (profileBandCentreHz (0), 60.0f);
    EXPECT_NEAR (profileBandCentreHz (127), 12000.0f, 0.01f);
    // A middle band tells the spacing apart: band 64 lies near 866 Hz, while even steps in Hz
    // would put it near 6,077 Hz.
    EXPECT_NEAR (profileBandCentreHz (64), 60.0 * std::pow (200.0, 64.0 / 127.0), 0.001);
    EXPECT_FLOAT_EQ (matchBandCentreHz (0), 60.0f);
    EXPECT_NEAR (matchBandCentreHz (39), 12000.0f, 0.01f);
    EXPECT_NEAR (matchBandCentreHz (20), 60.0 * std::pow (200.0, 20.0 / 39.0), 0.001);
}

TEST (ProfileCurve, JsonRoundTripKeepsNameAndRows)
{
    const auto original = sampleCurve();
    const auto text = juce::JSON::toString (profileCurveToJson (original), true);
    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (parsed.getProperty ("schema", {}).toString(), "harmosine-profile-v1");

    const auto back = profileCurveFromJson (parsed);
    ASSERT_TRUE (back.valid);
    EXPECT_EQ (back.name, original.name);
    EXPECT_EQ (back.framesUsed, 0);
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
        for (int i = 0; i < profileBandCount; ++i)
            EXPECT_FLOAT_EQ (back.row (r)[(size_t) i], original.row (r)[(size_t) i]) << "row " << r << " band " << i;
}

TEST (ProfileCurve, JsonReaderRefusesMalformedDocuments)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::var&)> edit;
        bool valid;
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would never reach the document.
    auto element = [] (juce::var& json, const char* row, int i) -> juce::var& {
        return json["channel_profiles"][row]["relative_spectrum_db"].getArray()->getReference (i);
    };
    // The bad values are spread over the three rows, so a reader that checks just one of them
    // fails. The 180 and 181 cases pin the bound as inclusive.
    const Case cases[] = {
        { "untouched", [] (juce::var&) {}, true },
        { "no schema key", [] (juce::var& j) { j.getDynamicObject()->removeProperty ("schema"); }, true },
        { "value at the 180 dB bound", [&] (juce::var& j) { element (j, "right", 127) = -180.0; }, true },
        { "127 values in left", [] (juce::var& j) { j["channel_profiles"]["left"]["relative_spectrum_db"].getArray()->removeLast(); }, false },
        { "a value of 181", [&] (juce::var& j) { element (j, "linked", 5) = 181.0; }, false },
        { "a NaN", [&] (juce::var& j) { element (j, "right", 64) = std::numeric_limits<double>::quiet_NaN(); }, false },
        { "an infinity", [&] (juce::var& j) { element (j, "left", 0) = std::numeric_limits<double>::infinity(); }, false },
        { "empty name", [] (juce::var& j) { j.getDynamicObject()->setProperty ("name", ""); }, false },
        { "missing right row", [] (juce::var& j) { j["channel_profiles"].getDynamicObject()->removeProperty ("right"); }, false },
    };
    for (const auto& c : cases)
    {
        // Reparse for every case so the edits never share storage.
        auto json = juce::JSON::parse (juce::JSON::toString (profileCurveToJson (sampleCurve())));
        // Edits the parsed tree rather than the text, because JSON text has no form for NaN or
        // infinity.
        c.edit (json);
        EXPECT_EQ (profileCurveFromJson (json).valid, c.valid) << c.what;
    }
}

TEST (ProfileCurve, ZeroToneEqualiserLeavesCurveUnchanged)
{
    const auto curve = sampleCurve();
    const float zeros[5] {};
    const auto out = applyToneEqToCurve (curve, zeros, 48000.0);
    // Exact equality also shows that the rows are not re-centred here, since the sample rows do
    // not average zero.
    EXPECT_EQ (out.linked, curve.linked);
    EXPECT_EQ (out.left, curve.left);
    EXPECT_EQ (out.right, curve.right);

    // One NaN among zeros must act like no equaliser at all instead of spreading into the rows.
    const float nonFinite[5] { 0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0 };
    EXPECT_EQ (applyToneEqToCurve (curve, nonFinite, 48000.0).linked, curve.linked);
}

TEST (ProfileCurve, ToneEqualiserBoostRaisesItsBandAndKeepsRowsCentred)
{
    const auto curve = sampleCurve();
    const float gains[5] { 0, 0, 6.0f, 0, 0 };
    const double fs = 48000.0;
    const auto out = applyToneEqToCurve (curve, gains, fs);
    EXPECT_TRUE (out.valid);
    EXPECT_EQ (out.name, curve.name);

    // Every row must become (row + the 750 Hz peak's response), re-centred on 0 dB.
    double response[profileBandCount], responseMean = 0.0;
    // The inner assignment fills response while the sum adds each value's share of the mean, so
    // both are ready after one pass.
    for (int i = 0; i < profileBandCount; ++i)
        responseMean += (response[i] = referencePeakDb (fs, 750.0, 0.8, 6.0, profileBandCentreHz (i))) / profileBandCount;
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
    {
        EXPECT_NEAR (rowMean (out.row (r)), 0.0, 1e-4);
        for (int i = 0; i < profileBandCount; ++i)
        {
            // Centring the row and the response separately equals centring their sum, because the
            // mean of a sum is the sum of the means.
            const double expected = curve.row (r)[(size_t) i] - rowMean (curve.row (r)) + response[i] - responseMean;
            EXPECT_NEAR (out.row (r)[(size_t) i], expected, 1e-3) << "row " << r << " band " << i;
        }
    }
}

TEST (ProfileCurve, GraphicTopBandMovesBelowNyquistAtLowRates)
{
    ProfileCurve flat;
    flat.name = "flat";
    flat.valid = true;
    float gains[10] {};
    gains[9] = 12.0f;
    const double fs = 22050.0;
    const auto out = applyGraphicEqToCurve (flat, gains, fs);

    // Designed at 0.45 x 22,050 = 9,922.5 Hz: compare the shape against that peak.
    const double top = referencePeakDb (fs, 9922.5, std::sqrt (2.0), 12.0, profileBandCentreHz (127));
    const double low = referencePeakDb (fs, 9922.5, std::sqrt (2.0), 12.0, profileBandCentreHz (0));
    // Subtracting two bands cancels the shift that centring adds to the whole row. Band 127, at
    // 12,000 Hz, is above the 11,025 Hz Nyquist limit, where the formula mirrors it to 10,050 Hz,
    // close to the peak.
    EXPECT_NEAR (out.linked[127] - out.linked[0], top - low, 1e-3);
    // Makes sure the peak really tilts the curve, as two equal bands would make the comparison
    // above say little.
    EXPECT_GT (top - low, 5.0);

    // Just under 22,050 Hz the curve comes back unchanged, and so does one marked invalid.
    EXPECT_EQ (applyGraphicEqToCurve (flat, gains, 22049.0).linked, flat.linked);
    ProfileCurve invalid = flat;
    invalid.valid = false;
    EXPECT_EQ (applyGraphicEqToCurve (invalid, gains, fs).linked, flat.linked);
}
