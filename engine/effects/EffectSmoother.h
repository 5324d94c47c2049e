#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The effects' knob followers: linear ramps of 40 ms, prepared at a given value.
using EffectSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

inline void prepareEffectSmoother (EffectSmoother& s, double sampleRate, float value) noexcept
{
    s.reset (sampleRate, 0.04);
    s.setCurrentAndTargetValue (value);
}
