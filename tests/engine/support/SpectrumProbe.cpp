/*
 * Measures tones in a block of samples, either by searching an FFT for its strongest bin or by
 * correlating with one known frequency. Both weight the samples with the same Hann window, which
 * lowers leakage from tones that do not complete whole cycles in the block. No state is kept
 * between calls.
 */
#include "SpectrumProbe.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace spectrumProbe
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// Zero at both ends; n must be at least 2, as n - 1 is the divisor.
double hann (std::size_t i, std::size_t n) { return 0.5 - 0.5 * std::cos (twoPi * (double) i / (double) (n - 1)); }
} // namespace

double dominantFrequency (const std::vector<float>& signal, double sampleRate, double minHz, double maxHz)
{
    int order = 1;
    while ((std::size_t (1) << order) < signal.size())
        ++order;
    const int size = 1 << order;
    // The transform works in place and needs twice the FFT size.
    std::vector<float> data ((std::size_t) size * 2, 0.0f);
    for (std::size_t i = 0; i < signal.size(); ++i)
        data[i] = (float) (signal[i] * hann (i, signal.size()));

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / size;
    // The limits guarantee that the neighbours best - 1 and best + 1 exist for a peak inside them.
    const int first = std::max (1, (int) std::ceil (minHz / binHz));
    const int last = std::min (size / 2 - 2, (int) std::floor (maxHz / binHz));
    int best = first;
    for (int k = first; k <= last; ++k)
        if (data[(std::size_t) k] > data[(std::size_t) best])
            best = k;

    // Fits a parabola to three log magnitudes: 0, 2 and 1 give 0.5 * (0 - 1) / (0 - 4 + 1), about
    // 0.17 of a bin towards the larger neighbour. The tiny offset keeps the log of an empty bin
    // finite.
    const double a = std::log (data[(std::size_t) best - 1] + 1e-30), b = std::log (data[(std::size_t) best] + 1e-30),
                 c = std::log (data[(std::size_t) best + 1] + 1e-30);
    const double denom = a - 2.0 * b + c;
    const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return (best + shift) * binHz;
}

double toneAmplitude (const float* signal, std::size_t count, double frequencyHz, double sampleRate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double w = hann (i, count), phase = twoPi * frequencyHz * (double) i / sampleRate;
        re += w * signal[i] * std::cos (phase);
        im += w * signal[i] * std::sin (phase);
        windowSum += w;
    }
    // A matching sine of amplitude a sums to about a / 2 times the window sum, hence the factor 2;
    // hypot removes the dependence on phase.
    return 2.0 * std::hypot (re, im) / windowSum;
}

double rms (const float* signal, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += (double) signal[i] * signal[i];
    return count > 0 ? std::sqrt (sum / (double) count) : 0.0;
}
} // namespace spectrumProbe
