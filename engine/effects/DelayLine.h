#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Linear-interpolated read of a circular buffer, delaySamples behind writePosition.
// A delay beyond the buffer's length wraps inside it; a non-finite delay or an empty
// buffer reads 0.
// Inline: the time-based effects call it twice per sample each.
inline float readDelay (const juce::AudioBuffer<float>& buffer, int channel, int writePosition, double delaySamples) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || ! std::isfinite (delaySamples))
        return 0.0f;
    double pos = writePosition - delaySamples;
    if (pos < 0.0) // one wrap covers every delay within the buffer, without a division
        pos += n;
    if (pos < 0.0 || pos >= n)
        pos -= std::floor (pos / n) * n;
    const int i = juce::jlimit (0, n - 1, (int) pos);
    const double frac = pos - i;
    const float* data = buffer.getReadPointer (channel);
    return (float) ((1.0 - frac) * data[i] + frac * data[i + 1 < n ? i + 1 : 0]);
}

// Two-channel circular buffer with one write position, shared by the time-based effects.
class StereoDelayLine
{
public:
    // Sizes (only when the length changes) and clears the buffer; write position 0.
    void prepare (int lengthInSamples);
    void clear() noexcept { buffer.clear(); }

    void write (int channel, float x) noexcept { buffer.setSample (channel, writePosition, x); }
    float read (int channel, double delaySamples) const noexcept
    {
        return readDelay (buffer, channel, writePosition, delaySamples);
    }
    void advance() noexcept
    {
        if (++writePosition >= buffer.getNumSamples())
            writePosition = 0;
    }

    int getLength() const noexcept { return buffer.getNumSamples(); }

private:
    juce::AudioBuffer<float> buffer;
    int writePosition = 0;
};
