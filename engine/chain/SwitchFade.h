#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// The fade around a switch that would otherwise step the waveform (another amp model,
// another road through the amp section, another tone): the old sound fades out over 10 ms,
// then the new one fades in over 10 ms, each on a smooth S-shaped curve. A switch asked
// for while the new sound fades in fades out from where it is.
class SwitchFade
{
public:
    void prepare (double sampleRate) noexcept
    {
        step = 1.0f / (float) std::max (1, (int) std::floor (0.01 * sampleRate));
        position = 1.0f;
    }

    // Samples of fading out still to play before silence.
    int samplesToSilence() const noexcept { return (int) std::ceil (position / step - 1.0e-3f); }
    bool isFadingIn() const noexcept { return position < 1.0f; }

    // Fades the first two channels out (direction -1) or in (+1), in place.
    void apply (juce::AudioBuffer<float>& buffer, int direction) noexcept
    {
        const int numChannels = std::min (buffer.getNumChannels(), 2);
        float* const* x = buffer.getArrayOfWritePointers();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            position = std::clamp (position + (float) direction * step, 0.0f, 1.0f);
            const float gain = position * position * (3.0f - 2.0f * position);
            for (int ch = 0; ch < numChannels; ++ch)
                x[ch][i] *= gain;
        }
    }

private:
    float step = 1.0f;
    float position = 1.0f; // 0 silent, 1 full
};
