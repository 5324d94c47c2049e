#include "engine/analysis/ProfileAnalyser.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int fftOrder = 13;
constexpr int frameLength = 1 << fftOrder;
constexpr int hopLength = 2048;
constexpr int highestBin = frameLength / 2;
constexpr int minimumFrames = 8;
constexpr int bandsPerFrame = 2 * profileBandCount; // left bands, then right bands

struct BinRange
{
    int lo, hi;
};

// Third-octave bin range of every profile band.
std::vector<BinRange> bandBinRanges (double sampleRate)
{
    const double sixthOctave = std::pow (2.0, 1.0 / 6.0);
    const double binsPerHz = frameLength / sampleRate;
    std::vector<BinRange> ranges ((size_t) profileBandCount);
    for (int i = 0; i < profileBandCount; ++i)
    {
        const double f = profileBandCentreHz (i);
        const int lo = juce::jlimit (1, highestBin, (int) std::ceil (f / sixthOctave * binsPerHz));
        const int hi = juce::jlimit (lo, highestBin, (int) std::floor (f * sixthOctave * binsPerHz));
        ranges[(size_t) i] = { lo, hi };
    }
    return ranges;
}
} // namespace

ProfileCurve analyseProfileCurve (const juce::AudioBuffer<float>& buffer, double sampleRate, int sampleCount,
                                  const juce::String& name)
{
    ProfileCurve curve;
    curve.name = name;
    const int n = std::min (buffer.getNumSamples(), sampleCount);
    if (! (sampleRate >= 22050.0) || n < frameLength || buffer.getNumChannels() < 1) // NaN rates refused too
        return curve;

    juce::dsp::FFT fft (fftOrder);
    std::vector<float> work ((size_t) (2 * frameLength));
    std::vector<float> window ((size_t) frameLength);
    for (int j = 0; j < frameLength; ++j)
        window[(size_t) j] = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * j / frameLength));
    const auto ranges = bandBinRanges (sampleRate);

    const int frameCount = (n - frameLength) / hopLength + 1;
    std::vector<float> bandPowers ((size_t) frameCount * bandsPerFrame);
    std::vector<double> energies ((size_t) frameCount);
    const float* channels[2] = { buffer.getReadPointer (0),
                                 buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0) };

    // Pass 1: every frame's band powers and energy; the gate needs the loudest frame first.
    for (int frame = 0; frame < frameCount; ++frame)
    {
        double energy = 0.0;
        float* powers = bandPowers.data() + (size_t) frame * bandsPerFrame;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* in = channels[ch] + (size_t) frame * hopLength;
            for (int j = 0; j < frameLength; ++j)
            {
                const float x = std::isfinite (in[j]) ? in[j] : 0.0f;
                energy += (double) x * x;
                work[(size_t) j] = x * window[(size_t) j];
            }
            std::fill (work.begin() + frameLength, work.end(), 0.0f);
            fft.performFrequencyOnlyForwardTransform (work.data(), true);

            for (int i = 0; i < profileBandCount; ++i)
            {
                const auto [lo, hi] = ranges[(size_t) i];
                double sum = 0.0;
                for (int bin = lo; bin <= hi; ++bin)
                    sum += (double) work[(size_t) bin] * work[(size_t) bin];
                powers[ch * profileBandCount + i] = (float) (sum / (hi - lo + 1));
            }
        }
        energies[(size_t) frame] = energy / (2.0 * frameLength);
    }

    const double loudest = *std::max_element (energies.begin(), energies.end());
    if (loudest < 1e-8)
        return curve;

    // Pass 2: average the frames within 35 dB of the loudest.
    const double gate = std::max (std::pow (10.0, -3.5) * loudest, 1e-9);
    std::vector<double> sums ((size_t) ProfileCurve::rowCount * profileBandCount, 0.0);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        if (energies[(size_t) frame] < gate)
            continue;
        ++curve.framesUsed;
        const float* powers = bandPowers.data() + (size_t) frame * bandsPerFrame;
        for (int i = 0; i < profileBandCount; ++i)
        {
            const double l = powers[i], r = powers[profileBandCount + i];
            sums[(size_t) i] += (l + r) / 2.0;
            sums[(size_t) (profileBandCount + i)] += l;
            sums[(size_t) (2 * profileBandCount + i)] += r;
        }
    }
    if (curve.framesUsed < minimumFrames)
        return curve;

    for (int r = 0; r < ProfileCurve::rowCount; ++r)
        for (int i = 0; i < profileBandCount; ++i)
            curve.row (r)[(size_t) i] = (float) (10.0 * std::log10 (std::max (sums[(size_t) (r * profileBandCount + i)] / curve.framesUsed, 1e-20)));
    removeRowMeans (curve);
    curve.valid = true;
    return curve;
}
