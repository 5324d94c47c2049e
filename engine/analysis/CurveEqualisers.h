#pragma once

#include "engine/analysis/ProfileCurve.h"

// Adds the response of the tone equaliser (five gains in dB, 90 Hz .. 6.5 kHz) or of
// the graphic output equaliser (ten gains in dB, 31.25 Hz .. 16 kHz) to every row of a
// valid curve and re-centres the rows on 0 dB. A curve that is invalid, a rate below
// 22,050 Hz, a non-finite gain or an all-zero set leaves the curve as it is.
ProfileCurve applyToneEqToCurve (const ProfileCurve& curve, const float* toneGainsDb, double sampleRate);
ProfileCurve applyGraphicEqToCurve (const ProfileCurve& curve, const float* graphicGainsDb, double sampleRate);
