#include "engine/pitch/PitchShifter.h"

#include <algorithm>
#include <cmath>

void PitchShifter::prepare (double sampleRate)
{
    // A nonsense rate must neither overflow the sizes nor allocate without bound.
    sampleRate = std::isfinite (sampleRate) ? std::clamp (sampleRate, 8000.0, 768000.0) : 48000.0;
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

    // Candidate rows start up to 2·W positions back (ratio 2), the even/odd split halves
    // that; rows are read in whole blocks, so round the candidates up to one.
    const int candidates = (searchRange + 1) / 2;
    const auto paddedCandidates = (size_t) ((candidates + candidateBlock - 1) / candidateBlock * candidateBlock);
    reference.assign ((size_t) correlationWindow, 0.0f);
    history.assign (2 * ((size_t) correlationWindow + paddedCandidates + 1), 0.0f);
    rowStart.assign ((size_t) correlationWindow, 0);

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
    const int candidates = (searchRange + 1) / 2;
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
    // the history by parity (even half, then odd half) makes each m's candidates one
    // contiguous run starting at rowStart[m].
    const double base = up - startDelay();
    const int32_t top = (int32_t) base;
    const auto half = (int32_t) (history.size() / 2);
    for (int32_t i = 0; i < half; ++i)
    {
        history[(size_t) i] = ring[(top - 2 * i) & ringMask];
        history[(size_t) (half + i)] = ring[(top - 2 * i - 1) & ringMask];
    }
    for (int32_t m = 0; m < w; ++m)
    {
        const int32_t d = top - (int32_t) (base - m * (double) ratio);
        rowStart[(size_t) m] = (d & 1) ? half + (d - 1) / 2 : d / 2;
    }

    // Blocks of candidates accumulate in registers across the whole window; the
    // padding candidates past the search range are computed and ignored.
    const float* __restrict rows = history.data();
    const float* __restrict refs = reference.data();
    const int32_t* __restrict starts = rowStart.data();
    float best = -2.0f;
    int bestCandidate = 0;
    for (int j0 = 0; j0 < candidates; j0 += candidateBlock)
    {
        float corr[candidateBlock] = {}, power[candidateBlock] = {};
        for (int32_t m = 0; m < w; ++m)
        {
            const float* __restrict row = rows + starts[m] + j0;
            const float r = refs[m];
#if defined(__GNUC__)
#pragma GCC unroll 16 // fully unrolled, the accumulators stay in registers
#endif
            for (int k = 0; k < candidateBlock; ++k)
            {
                corr[k] += r * row[k];
                power[k] += row[k] * row[k];
            }
        }
        for (int k = 0; k < candidateBlock && j0 + k < candidates; ++k)
        {
            const float score = corr[k] / std::sqrt (power[k] * referenceEnergy + 1e-12f);
            if (score > best)
            {
                best = score;
                bestCandidate = j0 + k;
            }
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

    if (numChannels == 2)
        shiftSamples<2> (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    else
        shiftSamples<1> (buffer.getWritePointer (0), nullptr, numSamples);
}

template <int numChannels>
void PitchShifter::shiftSamples (float* __restrict left, float* __restrict right, int numSamples) noexcept
{
    // The loop works on local copies so the compiler need not reload the state after
    // every output store; they are written back around each grain restart.
    float* __restrict ring0 = rings[0].data();
    float* __restrict ring1 = rings[1].data();
    const float* __restrict win = window.data();
    const float step = 1.0f - ratio;
    const double ringOffset = ringSize;
    int32_t wp = writePosition;
    int32_t counter[2] = { voices[0].counter, voices[1].counter };
    float delay[2] = { voices[0].delay, voices[1].delay };

    for (int i = 0; i < numSamples; ++i)
    {
        // One bad input sample must not poison the whole history.
        const float inL = left[i];
        ring0[wp] = std::isfinite (inL) ? inL : 0.0f;
        if constexpr (numChannels == 2)
        {
            const float inR = right[i];
            ring1[wp] = std::isfinite (inR) ? inR : 0.0f;
        }

        float outL = 0.0f, outR = 0.0f;
        for (int v = 0; v < 2; ++v)
        {
            // One ring length up keeps the position positive, so truncation floors.
            const double r = (double) wp + ringOffset - delay[v];
            const auto i0 = (int32_t) r;
            const float frac = (float) (r - i0);
            const int32_t a = i0 & ringMask, b = (i0 + 1) & ringMask;
            const float w = win[counter[v]];
            outL += w * (ring0[a] + (ring0[b] - ring0[a]) * frac);
            if constexpr (numChannels == 2)
                outR += w * (ring1[a] + (ring1[b] - ring1[a]) * frac);
        }
        left[i] = outL;
        if constexpr (numChannels == 2)
            right[i] = outR;

        wp = (wp + 1) & ringMask;

        for (int v = 0; v < 2; ++v)
        {
            ++counter[v];
            delay[v] += step;
            if (counter[v] >= grainLength)
            {
                writePosition = wp;
                for (int k = 0; k < 2; ++k)
                {
                    voices[k].counter = counter[k];
                    voices[k].delay = delay[k];
                }
                restartGrain (voices[v], voices[1 - v]);
                counter[v] = voices[v].counter;
                delay[v] = voices[v].delay;
            }
        }
    }

    writePosition = wp;
    for (int k = 0; k < 2; ++k)
    {
        voices[k].counter = counter[k];
        voices[k].delay = delay[k];
    }
}
