#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

// Shared conventions of the rig chain's stages.
namespace chain
{
// Knob-following values ramp linearly; setTargetValue restarts a full ramp only on change.
using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Filters that follow a knob are redesigned at the samples whose index within the call
// is a multiple of this, so the first sample of every call redesigns.
constexpr int redesignInterval = 32;

// The chain's ramp length, 40 ms.
inline int rampSamples (double sampleRate) noexcept { return std::max (0, (int) std::floor (0.04 * sampleRate)); }

inline void prepareSmoother (Smoother& s, double sampleRate, float value) noexcept
{
    s.reset (rampSamples (sampleRate));
    s.setCurrentAndTargetValue (value);
}

inline void snap (Smoother& s, float value) noexcept { s.setCurrentAndTargetValue (value); }

// dB to linear gain; -100 dB and below is silence.
inline float dbGain (float db) noexcept { return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f; }

// Channels a stage works on.
inline int stageChannels (const juce::AudioBuffer<float>& buffer) noexcept { return std::min (buffer.getNumChannels(), 2); }
} // namespace chain
