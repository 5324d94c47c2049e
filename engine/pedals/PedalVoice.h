#pragma once

#include "engine/filters/Biquad.h"
#include "engine/pedals/PedalTypes.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// The filters and compressor a pedal runs between its input and its level, with the
// knob smoothers that steer them. Shared by the pedal-board slots and the rig's own
// pedal. The filters follow their knobs by redesign every 32 samples.
class PedalVoice
{
public:
    static constexpr int redesignInterval = 32;

    struct Controls
    {
        float tone, tight, compression, attack, position;
    };

    void prepare (double sampleRate, int blockSize, int rampSamples);
    void reset() noexcept; // zeroes every filter state and the compressor's envelope

    void setTargets (const Controls& controls, bool snap) noexcept;

    // Advances the knob smoothers over a segment of at most redesignInterval samples and
    // redesigns what the pedal type uses from their values at the segment's first sample.
    template <int Type>
    void beginSegment (int length) noexcept;

    // One sample of one channel (0 or 1) through the type's filter or compressor.
    template <int Type>
    float shape (int channel, float x) noexcept;

    void resetCompressor() noexcept { compressor.reset(); }

private:
    void designTilt (float tone) noexcept;
    void designTight (float tight) noexcept;
    void designWah (float position) noexcept;
    void designCompressor (float compression, float attackMs) noexcept;

    double sampleRate = 48000.0;
    BiquadCoefficients tilt[2][2]; // per channel: 500 Hz and 3200 Hz peaks, opposite gains
    BiquadCoefficients tight[2];
    BiquadCoefficients wah[2];
    juce::dsp::Compressor<float> compressor;
    juce::SmoothedValue<float> tone, tightness, compression, attack, position;
};

template <int Type>
void PedalVoice::beginSegment (int length) noexcept
{
    // skip(1) is the value a per-sample advance would see at the segment's first sample.
    const float t = tone.skip (1), h = tightness.skip (1), c = compression.skip (1), a = attack.skip (1),
                p = position.skip (1);
    for (auto* s : { &tone, &tightness, &compression, &attack, &position })
        s->skip (length - 1);

    if constexpr (Type == pedalType::liftBoost)
        designTight (h);
    else if constexpr (Type == pedalType::sweepWah)
        designWah (p);
    else if constexpr (Type == pedalType::greenTrail || Type == pedalType::sunDrive)
        designTilt (t);
    else if constexpr (Type == pedalType::softSqueeze)
        designCompressor (c, a);
    juce::ignoreUnused (t, h, c, a, p);
}

template <int Type>
float PedalVoice::shape (int channel, float x) noexcept
{
    if constexpr (Type == pedalType::liftBoost)
        return tight[channel].process (x);
    else if constexpr (Type == pedalType::sweepWah)
        return wah[channel].process (x);
    else if constexpr (Type == pedalType::greenTrail || Type == pedalType::sunDrive)
        return tilt[channel][1].process (tilt[channel][0].process (x));
    else if constexpr (Type == pedalType::softSqueeze)
        return compressor.processSample (channel, x);
    else
        return x;
}

// Calls fn (std::integral_constant<int, Type>) for the pedal type, so per-sample code is
// compiled once per type with no branch on it. Types outside 0..7 run as plain level.
template <typename Fn>
void dispatchPedalType (int type, Fn&& fn)
{
    switch (type)
    {
        case pedalType::liftBoost: fn (std::integral_constant<int, pedalType::liftBoost> {}); break;
        case pedalType::sweepWah: fn (std::integral_constant<int, pedalType::sweepWah> {}); break;
        case pedalType::greenTrail: fn (std::integral_constant<int, pedalType::greenTrail> {}); break;
        case pedalType::sunDrive: fn (std::integral_constant<int, pedalType::sunDrive> {}); break;
        case pedalType::softSqueeze: fn (std::integral_constant<int, pedalType::softSqueeze> {}); break;
        default: fn (std::integral_constant<int, pedalType::goldGrit> {}); break;
    }
}
