#include "engine/pitch/PitchShifter.h"

#include <algorithm>
#include <cmath>

void PitchShifter::prepare (double sampleRate)
{
    grainLength = std::max ((int32_t) (0.035 * sampleRate), (int32_t) 256);
    searchRange = std::max ((int32_t) (sampleRate / 90.0), (int32_t) 64);
    correlationWindow = std::max ((int32_t) (0.006 * sampleRate), (int32_t) 64);

    // Room for the longest read-back: an upward grain's start delay, a downward
    // grain's drift, the search range and the correlation window at ratio 2.
    const int32_t needed = 2 * correlationWindow + searchRange + 2 * grainLength + 15;
    ringSize = 1;
    while (ringSize <= needed)
        ringSize <<= 1;
    ringMask = ringSize - 1;

    for (auto& ring : rings)
        ring.assign ((size_t) ringSize, 0.0f);

    window.resize ((size_t) grainLength);
    for (int32_t n = 0; n < grainLength; ++n)
    {
        const double s = std::sin (juce::MathConstants<double>::pi * n / grainLength);
        window[(size_t) n] = (float) (s * s);
    }

    const auto candidates = (size_t) (searchRange + 1) / 2;
    reference.assign ((size_t) correlationWindow, 0.0f);
    // Candidate rows start up to 2·W positions back (ratio 2), even/odd split halves that.
    historyEven.assign ((size_t) correlationWindow + candidates + 1, 0.0f);
    historyOdd.assign ((size_t) correlationWindow + candidates + 1, 0.0f);
    correlation.assign (candidates, 0.0f);
    energy.assign (candidates, 0.0f);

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

// A grain starts this far behind the write position (plus its splice offset), so an
// upward read pointer cannot overtake the writer within the grain.
float PitchShifter::startDelay() const noexcept
{
    return std::max ((ratio - 1.0f) * (float) grainLength, 0.0f) + 2.0f;
}

void PitchShifter::restartGrain (Voice& voice, const Voice& other) noexcept
{
    voice.counter = 0;
    voice.offset = findSpliceOffset (other);
    voice.delay = startDelay() + (float) voice.offset;
}

int PitchShifter::findSpliceOffset (const Voice& other) noexcept
{
    const float* ring = rings[0].data();
    const int32_t w = correlationWindow;
    const int candidates = (int) correlation.size();
    // Positions are kept one ring length up so they stay positive and truncation floors.
    const double up = (double) writePosition + ringSize;

    float referenceEnergy = 0.0f;
    for (int32_t m = 0; m < w; ++m)
    {
        const float v = ring[(int32_t) (up - other.delay - m * (double) ratio) & ringMask];
        reference[(size_t) m] = v;
        referenceEnergy += v * v;
    }
    if (referenceEnergy < 1e-9f)
        return 0;

    // Candidate l (even) reads ring[top - d_m - l] for sample m of its window, with
    // d_m the ratio-stepped distance back from the candidate's first sample. Splitting
    // the history by parity makes each m's candidates one contiguous run.
    const double base = up - startDelay();
    const int32_t top = (int32_t) base;
    for (size_t i = 0; i < historyEven.size(); ++i)
    {
        historyEven[i] = ring[(top - 2 * (int32_t) i) & ringMask];
        historyOdd[i] = ring[(top - 2 * (int32_t) i - 1) & ringMask];
    }

    juce::FloatVectorOperations::clear (correlation.data(), candidates);
    juce::FloatVectorOperations::clear (energy.data(), candidates);
    for (int32_t m = 0; m < w; ++m)
    {
        const int32_t d = top - (int32_t) (base - m * (double) ratio);
        const float* row = (d & 1) ? historyOdd.data() + (d - 1) / 2 : historyEven.data() + d / 2;
        juce::FloatVectorOperations::addWithMultiply (correlation.data(), row, reference[(size_t) m], candidates);
        juce::FloatVectorOperations::addWithMultiply (energy.data(), row, row, candidates);
    }

    float best = -2.0f;
    int bestCandidate = 0;
    for (int j = 0; j < candidates; ++j)
    {
        const float score = correlation[(size_t) j] / std::sqrt (energy[(size_t) j] * referenceEnergy + 1e-12f);
        if (score > best)
        {
            best = score;
            bestCandidate = j;
        }
    }
    return 2 * bestCandidate;
}

void PitchShifter::process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    numSamples = std::min (numSamples, buffer.getNumSamples());
    if (ringSize == 0 || numChannels <= 0 || numSamples <= 0)
        return;

    semitones = std::isfinite (semitones) ? std::clamp (semitones, -12.0f, 12.0f) : 0.0f;
    const float newRatio = std::exp2 (semitones / 12.0f);
    if (newRatio != ratio)
    {
        // Keep each voice's place in its grain; only the read-pointer speed changes.
        ratio = newRatio;
        for (auto& v : voices)
            v.delay = startDelay() + (float) v.offset + (1.0f - ratio) * (float) v.counter;
    }

    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    float* ringData[2] = { rings[0].data(), rings[1].data() };
    const float step = 1.0f - ratio;

    for (int i = 0; i < numSamples; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float x = channels[ch][i];
            // One bad input sample must not poison the whole history.
            ringData[ch][writePosition] = std::isfinite (x) ? x : 0.0f;
        }

        int32_t index[2][2];
        float fraction[2], weight[2];
        for (int v = 0; v < 2; ++v)
        {
            const double r = (double) writePosition + ringSize - voices[v].delay;
            const auto i0 = (int32_t) r;
            fraction[v] = (float) (r - i0);
            index[v][0] = i0 & ringMask;
            index[v][1] = (i0 + 1) & ringMask;
            weight[v] = window[(size_t) voices[v].counter];
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* ring = ringData[ch];
            float y = 0.0f;
            for (int v = 0; v < 2; ++v)
            {
                const float a = ring[index[v][0]];
                y += weight[v] * (a + (ring[index[v][1]] - a) * fraction[v]);
            }
            channels[ch][i] = y;
        }

        writePosition = (writePosition + 1) & ringMask;

        for (int v = 0; v < 2; ++v)
        {
            auto& voice = voices[v];
            ++voice.counter;
            voice.delay += step;
            if (voice.counter >= grainLength)
                restartGrain (voice, voices[1 - v]);
        }
    }
}
