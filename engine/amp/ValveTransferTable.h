#pragma once

#include <array>
#include <cstddef>

// A valve stage's plate swing sampled over the grid range -24 V .. +24 V.
constexpr int valveTableSteps = 4096;
constexpr float valveTableGridMin = -24.0f;
constexpr float valveTableGridSpan = 48.0f;
constexpr float valveTableStepsPerVolt = 85.33333333333333f; // 4096 / 48

using ValveTransferTable = std::array<float, valveTableSteps + 1>;

// Linear interpolation at a fractional table position; out-of-range (and NaN)
// positions are clamped so the lookup can never leave the table.
inline float lerpTransferTable (const ValveTransferTable& table, float position) noexcept
{
    position = position > 0.0f ? position : 0.0f;
    position = position < 4095.999f ? position : 4095.999f;
    const int i = (int) position;
    const float a = table[(std::size_t) i];
    return a + (table[(std::size_t) i + 1] - a) * (position - (float) i);
}
