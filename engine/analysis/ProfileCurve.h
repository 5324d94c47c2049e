#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

constexpr int profileBandCount = 128;
constexpr int matchBandCount = 40;

// A guitar sound's spectral fingerprint: three relative spectra in dB on
// log-spaced bands from 60 Hz to 12 kHz.
struct ProfileCurve
{
    using Row = std::array<float, profileBandCount>;

    juce::String name;
    Row linked {}, left {}, right {};
    bool valid = false;
    int32_t framesUsed = 0; // analysis frames above the energy gate; 0 when read from JSON

    // Rows by index: 0 linked, 1 left, 2 right.
    static constexpr int rowCount = 3;
    Row& row (int r) noexcept { return r == 0 ? linked : (r == 1 ? left : right); }
    const Row& row (int r) const noexcept { return r == 0 ? linked : (r == 1 ? left : right); }
};

// Profile band i (0..127) and match band k (0..39), both log-spaced from 60 Hz to 12 kHz.
float profileBandCentreHz (int i);
float matchBandCentreHz (int k);

// Shifts each row so that its 128 values average 0 dB (the form every produced curve has).
void removeRowMeans (ProfileCurve& curve);

// The reader accepts any schema; it needs a non-empty "name" and three rows of exactly
// 128 finite values of magnitude at most 180 under "channel_profiles".
ProfileCurve profileCurveFromJson (const juce::var& json);
juce::var profileCurveToJson (const ProfileCurve& curve);
