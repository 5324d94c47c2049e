#include "tools/tone_render/ReferencePerformance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Integer noise, so the excitation is the same whatever the standard library.
struct NoiseSource
{
    std::uint32_t state = 0x2545f491u;

    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

struct Pluck
{
    double startSeconds, lengthSeconds;
    double frequency;
    float level;
};

double midiHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

// One plucked string (Karplus-Strong): a noise burst, combed at the pick position, circulates
// through a delay of one period with an averaging loss filter; released by a short fade.
void addPluck (std::vector<float>& out, double sampleRate, const Pluck& p, NoiseSource& noise)
{
    const double period = sampleRate / p.frequency;
    const double delay = period - 0.5; // the averaging filter adds half a sample
    const auto whole = (int) delay;
    const auto frac = (float) (delay - whole);
    const double decaySeconds = juce::jmap (std::log2 (p.frequency / 82.4), 0.0, 3.0, 3.2, 1.2);
    const auto loss = (float) std::pow (10.0, -3.0 / (decaySeconds * p.frequency));

    const int burstLength = (int) std::ceil (period);
    const int pickOffset = std::max (1, (int) (period * 0.13));
    std::vector<float> burst ((size_t) burstLength);
    float smooth = 0.0f;
    for (auto& b : burst)
    {
        smooth += 0.55f * (noise.next() - smooth);
        b = smooth;
    }

    std::vector<float> line ((size_t) whole + 2, 0.0f);
    const auto start = (std::size_t) (p.startSeconds * sampleRate);
    const auto length = (std::size_t) (p.lengthSeconds * sampleRate);
    const auto releaseLength = (std::size_t) (0.08 * sampleRate);
    std::size_t write = 0;
    float previous = 0.0f;
    for (std::size_t n = 0; n < length + releaseLength && start + n < out.size(); ++n)
    {
        const auto size = line.size();
        const float a = line[(write + size - (size_t) whole) % size];
        const float b = line[(write + size - (size_t) whole - 1) % size];
        const float delayed = a + frac * (b - a);
        float excitation = 0.0f;
        if (n < (size_t) burstLength)
            excitation = burst[n] - (n >= (size_t) pickOffset ? burst[n - (size_t) pickOffset] : 0.0f);
        const float y = excitation + loss * 0.5f * (delayed + previous);
        previous = delayed;
        line[write] = y;
        write = (write + 1) % size;
        const float release = n < length ? 1.0f : 1.0f - (float) (n - length) / (float) releaseLength;
        out[start + n] += p.level * release * y;
    }
}

void addStrum (std::vector<Pluck>& plucks, double start, double length, std::initializer_list<int> notes, float level,
               bool down = true)
{
    const std::vector<int> order (notes);
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto note = down ? order[k] : order[order.size() - 1 - k];
        plucks.push_back ({ start + 0.012 * (double) k, length - 0.012 * (double) k, midiHz (note), level });
    }
}
} // namespace

juce::AudioBuffer<float> makeReferencePerformance (double sampleRate)
{
    std::vector<Pluck> plucks;
    // Single notes up the open strings, then along the top string.
    const int singles[] = { 40, 45, 50, 55, 59, 64 };
    for (int k = 0; k < 6; ++k)
        plucks.push_back ({ 0.8 * k, 0.8 + (k == 5 ? 0.4 : 0.0), midiHz (singles[k]), 1.0f });
    addStrum (plucks, 6.0, 2.0, { 40, 47, 52, 56, 59, 64 }, 0.8f);           // E major
    addStrum (plucks, 8.0, 1.0, { 45, 52, 57, 61, 64 }, 0.8f);               // A major, down
    addStrum (plucks, 9.0, 1.0, { 45, 52, 57, 61, 64 }, 0.7f, false);        // and up
    for (int k = 0; k < 4; ++k)                                             // muted G power chord
        addStrum (plucks, 10.0 + 0.3 * k, 0.22, { 43, 50, 55 }, 0.9f);
    addStrum (plucks, 11.2, 1.6, { 50, 57, 62, 66 }, 0.8f);                  // D major
    const int lead[] = { 69, 72, 74, 76 };
    for (int k = 0; k < 4; ++k)
        plucks.push_back ({ 12.8 + 0.4 * k, 0.42, midiHz (lead[k]), 1.0f });
    addStrum (plucks, 14.4, 2.2, { 40, 47, 52, 55, 59, 64 }, 0.8f);          // E minor, let ring

    const auto total = (std::size_t) (17.5 * sampleRate);
    std::vector<float> mono (total, 0.0f);
    NoiseSource noise;
    for (const auto& p : plucks)
        addPluck (mono, sampleRate, p, noise);

    // A pickup's gentle top roll-off, then the level of a guitar into an interface.
    const auto coefficient = (float) (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 5000.0 / sampleRate));
    float state = 0.0f;
    float peak = 0.0f;
    for (auto& s : mono)
    {
        state += coefficient * (s - state);
        s = state;
        peak = std::max (peak, std::abs (s));
    }
    const float gain = peak > 0.0f ? 0.4f / peak : 0.0f;

    juce::AudioBuffer<float> buffer (2, (int) total);
    for (int channel = 0; channel < 2; ++channel)
    {
        auto* dest = buffer.getWritePointer (channel);
        for (std::size_t i = 0; i < total; ++i)
            dest[i] = gain * mono[i];
    }
    return buffer;
}
