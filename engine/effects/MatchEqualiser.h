#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/filters/StereoBiquad.h"

// The 40-band match equaliser of the learn feature. Its gains follow the block's
// table through a one-pole with a 60 ms time constant, stepped every 32 samples, so
// a new or withdrawn match glides in and out instead of jumping.
class MatchEqualiser
{
public:
    void prepare (double sampleRate); // flat, gains 0 dB
    void process (float* left, float* right, int numSamples, const MatchEqTable& table, const RigSettings& settings,
                  bool matchActive) noexcept;

    float gainDb (int channel, int band) const noexcept { return gains[channel][band]; }

private:
    void computeTargets (const MatchEqTable& table, const RigSettings& settings, bool matchActive) noexcept;
    // True when every band stands at 0 dB.
    bool stepGains() noexcept;

    double sampleRate = 44100.0;
    double smoothing = 0.0; // per-step factor of the one-pole
    float centreHz[matchBandCount] {};
    float targets[2][matchBandCount] {};
    float gains[2][matchBandCount] {};
    float designedDb[2][matchBandCount] {};
    StereoBiquad sections[matchBandCount]; // lane 0 left, lane 1 right
};
