#pragma once

#include "engine/effects/EffectSmoother.h"
#include "engine/filters/StereoBiquad.h"

// A fixed-band peaking equaliser (the tone equaliser or the graphic output
// equaliser): one smoothed gain per band, both channels alike, redesigned every
// 32 samples while a gain moves.
class PeakEqualiser
{
public:
    static constexpr int maxBands = 10;

    PeakEqualiser (const double* bandHz, int bandCount, double q) noexcept;

    void prepare (double sampleRate); // flat, 0 dB
    // Filter state cleared and gains snapped, so a tone change starts without a ramp.
    void reset (const float* gainsDb) noexcept;
    void process (float* left, float* right, int numSamples, const float* gainsDb) noexcept;

private:
    void design (int band, float gainDb) noexcept;

    const double* bandHz;
    const int bandCount;
    const double q;
    double sampleRate = 44100.0;
    EffectSmoother gains[maxBands];
    float designedDb[maxBands] {};
    StereoBiquad sections[maxBands];
};
