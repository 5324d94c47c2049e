#pragma once

#include "engine/RigSettings.h"
#include "engine/chain/StageConventions.h"
#include "engine/filters/Biquad.h"

// The heavy-metal amp's power-valve choice: a blend of two fixed voicings ("6L6-style"
// low lift, "EL34-style" mid lift) and the amp level.
class TubeVoicing
{
public:
    void prepare (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

private:
    BiquadCoefficients voicingA[2], voicingB[2];
    EffectSmoother selector, level;
};
