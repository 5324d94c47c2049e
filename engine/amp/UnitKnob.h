#pragma once

// Knob values reach the circuit models from settings records; keep them inside
// the range the circuits are built for. NaN becomes 0.
inline double clampUnitKnob (double v) noexcept
{
    return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0;
}
