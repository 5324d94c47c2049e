/*
 * Runs a bank of peaking filters whose gains follow the caller's array, which must hold one value
 * per band. Each segment first advances every ramp, redesigns the bands that moved, and only then
 * filters, so one active band sends the signal through the whole cascade.
 */
#include "engine/effects/PeakEqualiser.h"

#include "engine/filters/EqualiserBands.h"

#include <algorithm>

// Only the pointer is kept, so the frequency table must outlive this object. The count is capped
// because the member arrays hold maxBands entries.
PeakEqualiser::PeakEqualiser (const double* hz, int count, double quality) noexcept
    : bandHz (hz), bandCount (std::min (count, maxBands)), q (quality)
{
}

void PeakEqualiser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (int k = 0; k < bandCount; ++k)
    {
        prepareEffectSmoother (gains[k], sampleRate, 0.0f);
        sections[k] = StereoBiquad();
        designedDb[k] = 0.0f;
    }
}

void PeakEqualiser::reset (const float* gainsDb) noexcept
{
    for (int k = 0; k < bandCount; ++k)
    {
        gains[k].setCurrentAndTargetValue (gainsDb[k]);
        sections[k].clearState();
        design (k, gainsDb[k]);
    }
}

void PeakEqualiser::design (int k, float gainDb) noexcept
{
    BiquadCoefficients c;
    makePeakBiquad (c, sampleRate, EqualiserBands::limitedBandHz (bandHz[k], sampleRate), q, gainDb);
    sections[k].setCoefficients (c);
    designedDb[k] = gainDb;
}

void PeakEqualiser::process (float* left, float* right, int numSamples, const float* gainsDb) noexcept
{
    for (int k = 0; k < bandCount; ++k)
        gains[k].setTargetValue (gainsDb[k]);

    for (int start = 0; start < numSamples; start += 32)
    {
        const int end = std::min (numSamples, start + 32);
        bool flat = true;
        for (int k = 0; k < bandCount; ++k)
        {
            // The redesign uses the segment's first value; the rest of the ramp is skipped over.
            const float g = gains[k].getNextValue();
            // One value was taken above, so a full segment advances 1 + 31 samples and the ramp
            // keeps its real duration.
            gains[k].skip (end - start - 1);
            // Exact comparison works because a finished ramp returns its target itself, so steady
            // bands cost no design.
            if (g != designedDb[k])
                design (k, g);
            // A band back at 0 dB may still hold state, so filtering goes on until that has died
            // away.
            flat = flat && g == 0.0f && sections[k].isAtRest();
        }
        // A band at 0 dB with its filter at rest passes the signal exactly as it is.
        if (! flat)
            processStereoCascade (sections, bandCount, left, right, start, end);
    }
}
