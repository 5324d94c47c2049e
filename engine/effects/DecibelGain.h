#pragma once

#include <cmath>

// 10^(v/20), with anything at or below -100 dB treated as silence.
inline float decibelGainOrSilence (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
