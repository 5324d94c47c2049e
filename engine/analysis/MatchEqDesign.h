#pragma once

#include "engine/analysis/MatchEqTable.h"

// Fits the 40 match gains that move the live row (dB at the 128 profile bands)
// towards the target row. Style 1 is the full-strength least-squares fit; any other
// style is the gentle, confidence-weighted and frequency-limited fit. Always writes
// 40 finite gains for finite rows; an unusable pair gives a flat equaliser.
void designMatchEq (float* gainsDb, const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate,
                    int style);
void designMatchEqFull (float* gainsDb, const ProfileCurve::Row& target, const ProfileCurve::Row& live, double sampleRate);

// Summed response in dB of the 40 match sections with the given gains at one frequency.
float matchEqResponseDb (const float* gainsDb, double frequencyHz, double sampleRate);
