#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The effects' knob followers: linear 40 ms ramps, prepared at a given value.
using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

inline void prepareSmoother (LinearSmoother& s, double sampleRate, float value) noexcept
{
    s.reset (sampleRate, 0.04);
    s.setCurrentAndTargetValue (value);
}

// 10^(v/20), with anything at or below -100 dB treated as silence.
inline float decibelsToGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
