#pragma once

#include "engine/effects/DecibelGain.h"
#include "engine/effects/EffectSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// Shared conventions of the rig chain's stages (their smoothers are the effects' 40 ms
// linear ramps, EffectSmoother).
namespace chain
{
// Filters that follow a knob are redesigned at the samples whose index within the call
// is a multiple of this, so the first sample of every call redesigns.
constexpr int redesignInterval = 32;

// Current and target at once, no ramp.
inline void snap (EffectSmoother& s, float value) noexcept { s.setCurrentAndTargetValue (value); }

// Channels a stage works on.
inline int stageChannels (const juce::AudioBuffer<float>& buffer) noexcept { return std::min (buffer.getNumChannels(), 2); }
} // namespace chain
