#pragma once

#include "engine/amp/ValvePreamp.h"

#include <array>

// The five circuit-model amp variants of one channel; variant k models amp k.
struct ValvePreampBank
{
    // Not real-time safe (see ValvePreamp::prepare); sampleRate is the oversampled rate.
    void prepare (double sampleRate) noexcept;

    void setToneControls (float bass, float middle, float treble, float presence, float resonance) noexcept;

    ValvePreamp& operator[] (int ampType) noexcept { return variants[(size_t) ampType]; }
    const ValvePreamp& operator[] (int ampType) const noexcept { return variants[(size_t) ampType]; }

    std::array<ValvePreamp, numValveAmpTypes> variants;
};
