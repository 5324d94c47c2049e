/*
 * Predicts how an equaliser setting would change a measured curve, without processing audio. Both
 * public functions pass their band table to one helper, which designs a peak section per band and
 * adds the summed decibel response to each row.
 */
#include "engine/analysis/CurveEqualisers.h"

#include "engine/filters/Biquad.h"
#include "engine/filters/EqualiserBands.h"

#include <algorithm>
#include <cmath>

namespace
{
ProfileCurve addPeakBankResponse (const ProfileCurve& curve, const float* gainsDb, const double* bandHz, int bandCount,
                                  double q, double sampleRate)
{
    // The negated comparison also turns away a NaN rate.
    if (! curve.valid || ! (sampleRate >= 22050.0))
        return curve;
    bool anyGain = false;
    for (int k = 0; k < bandCount; ++k)
    {
        if (! std::isfinite (gainsDb[k]))
            return curve;
        anyGain = anyGain || gainsDb[k] != 0.0f;
    }
    // Returning here also skips the re-centring, so the curve comes back unchanged.
    if (! anyGain)
        return curve;

    // Sized for the larger, graphic set; bandCount must not exceed it.
    BiquadCoefficients sections[EqualiserBands::graphicBandCount];
    for (int k = 0; k < bandCount; ++k)
        makePeakBiquad (sections[k], sampleRate, EqualiserBands::limitedBandHz (bandHz[k], sampleRate), q, gainsDb[k]);

    ProfileCurve out = curve;
    for (int i = 0; i < profileBandCount; ++i)
    {
        const double f = profileBandCentreHz (i);
        double responseDb = 0.0;
        // Sections in series multiply their magnitudes, so their decibels add. The 1e-12 floor
        // (-240 dB) keeps the logarithm finite.
        for (int k = 0; k < bandCount; ++k)
            responseDb += 20.0 * std::log10 (std::max (biquadMagnitudeAt (sections[k], f, sampleRate), 1e-12));
        for (int r = 0; r < ProfileCurve::rowCount; ++r)
            out.row (r)[(size_t) i] = (float) (out.row (r)[(size_t) i] + responseDb);
    }
    // Takes out the overall level change the gains caused, leaving only the change in shape.
    removeRowMeans (out);
    return out;
}
} // namespace

ProfileCurve applyToneEqToCurve (const ProfileCurve& curve, const float* toneGainsDb, double sampleRate)
{
    return addPeakBankResponse (curve, toneGainsDb, EqualiserBands::toneBandHz, EqualiserBands::toneBandCount,
                                EqualiserBands::toneBandQ, sampleRate);
}

ProfileCurve applyGraphicEqToCurve (const ProfileCurve& curve, const float* graphicGainsDb, double sampleRate)
{
    return addPeakBankResponse (curve, graphicGainsDb, EqualiserBands::graphicBandHz, EqualiserBands::graphicBandCount,
                                EqualiserBands::graphicBandQ, sampleRate);
}
