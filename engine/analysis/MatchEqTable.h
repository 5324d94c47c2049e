#pragma once

#include "engine/analysis/ProfileCurve.h"

// Gains in dB of the 40 peaking sections (Q 5, centres matchBandCentreHz) of the match
// equaliser, one row per side. A plain value: the processor publishes it value by
// value through atomics and hands the audio path a copy per block.
struct MatchEqTable
{
    static constexpr int rowCount = 3;
    static constexpr int linkedRow = 0, leftRow = 1, rightRow = 2;

    float gainsDb[rowCount][matchBandCount] {};
};
