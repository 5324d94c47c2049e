#pragma once

#include "engine/RigSettings.h"
#include "engine/chain/StageConventions.h"
#include "engine/filters/Biquad.h"

// Five peaking bands (resonance, bass, middle, treble, presence, +-6 dB each) and the
// master level. Redesigned only when a knob moves.
class ToneStack
{
public:
    static constexpr int numBands = 5;

    void prepare (double sampleRate);
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

    // Forces a redesign on the next call (after a tone reset).
    void invalidate() noexcept { designed = false; }
    bool isDesigned() const noexcept { return designed; }

private:
    struct Knobs
    {
        float bass, middle, treble, presence, resonance;
        bool operator== (const Knobs& o) const noexcept
        {
            return bass == o.bass && middle == o.middle && treble == o.treble && presence == o.presence && resonance == o.resonance;
        }
    };

    void design (const Knobs& knobs) noexcept;

    double sampleRate = 44100.0;
    BiquadCoefficients sections[2][numBands];
    Knobs designedFor {};
    bool designed = false;
    EffectSmoother level;
};
