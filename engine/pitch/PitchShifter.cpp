#include "engine/pitch/PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float maxRatio = 2.0f; // +12 semitones; the ring is sized for it
} // namespace

void PitchShifter::prepare (double sampleRate)
{
    grainLength = std::max ((int32_t) (0.035 * sampleRate), (int32_t) 256);
    searchRange = std::max ((int32_t) (sampleRate / 90.0), (int32_t) 64);
    correlationWindow = std::max ((int32_t) (0.006 * sampleRate), (int32_t) 64);
    const int32_t needed = 2 * correlationWindow + searchRange + 2 * grainLength + 15;
    ringSize = 1;
    while (ringSize <= needed)
        ringSize <<= 1;
    ringMask = ringSize - 1;

    for (auto& ring : rings)
        ring.assign ((size_t) ringSize, 0.0f);

    window.resize ((size_t) grainLength);
    for (int32_t i = 0; i < grainLength; ++i)
    {
        const double s = std::sin (pi * i / grainLength);
        window[(size_t) i] = (float) (s * s);
    }

    const int32_t candidates = (searchRange + 1) / 2;
    const int32_t span = (int32_t) std::ceil (maxRatio * (float) correlationWindow) + searchRange + 4;
    reference.resize ((size_t) correlationWindow);
    referenceSpan.resize ((size_t) correlationWindow);
    for (int p = 0; p < 2; ++p)
    {
        history[p].resize ((size_t) (span / 2 + 2));
        historyEnergy[p].resize ((size_t) (span / 2 + 2));
    }
    correlation.resize ((size_t) candidates);
    energy.resize ((size_t) candidates);

    reset();
}

void PitchShifter::reset() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);
    writePosition = 0;
    ratio = 0.0f;
    voices[0] = { 0, 0, 0.0f };
    voices[1] = { grainLength / 2, 0, 0.0f };
}

// Upward shifts start a grain a whole grain behind so the faster read pointer cannot
// overtake the write position within it; downward shifts start 2 samples behind.
float PitchShifter::startDelay() const noexcept
{
    return std::max ((ratio - 1.0f) * (float) grainLength, 0.0f) + 2.0f;
}

// Returns the even offset (below S) at which the new grain's waveform best matches the
// other voice's, by normalised cross-correlation on channel 0. The candidate loops run
// over contiguous decimated copies of the history so they are plain vector operations.
int32_t PitchShifter::findSplice (const Voice& other) noexcept
{
    const float* ring = rings[0].data();
    const int32_t W = correlationWindow;

    const double c = (double) writePosition - other.delay;
    double referenceEnergy = 0.0;
    for (int32_t m = 0; m < W; ++m)
    {
        const float v = ring[(int32_t) std::floor (c - m * (double) ratio) & ringMask];
        reference[(size_t) m] = v;
        referenceEnergy += (double) v * v;
    }
    if (referenceEnergy < 1e-9)
        return 0;

    // Candidate l reads ring[base[m] - l] with base[m] = floor(f0 - m * ratio). Index the
    // history newest-first from base[0], so candidate j = l / 2 reads position
    // span[m] + 2j: split by parity, that is element span[m] / 2 + j of one decimated copy.
    const double f0 = (double) writePosition - startDelay();
    const int32_t newest = (int32_t) std::floor (f0);
    for (int32_t m = 0; m < W; ++m)
        referenceSpan[(size_t) m] = newest - (int32_t) std::floor (f0 - m * (double) ratio);

    const int32_t candidates = (searchRange + 1) / 2;
    const int32_t length = (referenceSpan[(size_t) W - 1] + 2 * candidates) / 2 + 1;
    for (int p = 0; p < 2; ++p)
        for (int32_t u = 0; u < length; ++u)
        {
            const float v = ring[(newest - 2 * u - p) & ringMask];
            history[p][(size_t) u] = v;
            historyEnergy[p][(size_t) u] = v * v;
        }

    float* corr = correlation.data();
    float* en = energy.data();
    juce::FloatVectorOperations::clear (corr, candidates);
    juce::FloatVectorOperations::clear (en, candidates);
    for (int32_t m = 0; m < W; ++m)
    {
        const int32_t d = referenceSpan[(size_t) m];
        juce::FloatVectorOperations::addWithMultiply (corr, history[d & 1].data() + d / 2, reference[(size_t) m], candidates);
        juce::FloatVectorOperations::add (en, historyEnergy[d & 1].data() + d / 2, candidates);
    }

    double best = -2.0;
    int32_t bestOffset = 0;
    for (int32_t j = 0; j < candidates; ++j)
    {
        const double score = corr[j] / std::sqrt ((double) en[j] * referenceEnergy + 1e-12);
        if (score > best)
        {
            best = score;
            bestOffset = 2 * j;
        }
    }
    return bestOffset;
}

void PitchShifter::advance (Voice& voice, const Voice& other) noexcept
{
    ++voice.counter;
    voice.delay += 1.0f - ratio;
    if (voice.counter >= grainLength)
    {
        voice.counter = 0;
        voice.offset = findSplice (other);
        voice.delay = startDelay() + (float) voice.offset;
    }
}

void PitchShifter::process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept
{
    if (ringSize == 0)
        return;

    const float newRatio = std::exp2 (juce::jlimit (-12.0f, 12.0f, semitones) / 12.0f);
    if (newRatio != ratio)
    {
        ratio = newRatio;
        for (auto& v : voices)
            v.delay = startDelay() + (float) v.offset + (1.0f - ratio) * (float) v.counter;
    }

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    float* channels[2] = { nullptr, nullptr };
    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getWritePointer (c);

    for (int i = 0; i < numSamples; ++i)
    {
        float weights[2];
        int32_t index[2];
        float fraction[2];
        for (int v = 0; v < 2; ++v)
        {
            weights[v] = window[(size_t) voices[v].counter];
            const double r = (double) writePosition - voices[v].delay;
            const double whole = std::floor (r);
            index[v] = (int32_t) whole;
            fraction[v] = (float) (r - whole);
        }

        for (int c = 0; c < numChannels; ++c)
        {
            float* ring = rings[c].data();
            ring[writePosition] = channels[c][i];
            float y = 0.0f;
            for (int v = 0; v < 2; ++v)
            {
                const float a = ring[index[v] & ringMask], b = ring[(index[v] + 1) & ringMask];
                y += weights[v] * (a + (b - a) * fraction[v]);
            }
            channels[c][i] = y;
        }

        writePosition = (writePosition + 1) & ringMask;
        advance (voices[0], voices[1]);
        advance (voices[1], voices[0]);
    }
}
