/*
 * With unequal rates, turns each output sample into a weighted sum of the input samples around its
 * position. The constructor does the trigonometry once and lays the weights of successive output
 * samples end to end in weights, with a Tap noting where each run starts there and in the input.
 * apply then only multiplies and adds and changes no state, so it can run again on another
 * response. With equal rates the tables stay empty and apply copies.
 */
#include "engine/cabinet/SincResampler.h"

#include <algorithm>
#include <cmath>

namespace hsAudio
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int halfWidth = 32;
} // namespace

int SincResampler::outputLengthFor (int inputLength, double fromRate, double toRate)
{
    if (fromRate == toRate)
        return std::min (inputLength, maxOutputLength);
    // From 48000 to 44100, 1000 samples give 918.75, which rounds to 919.
    const auto n = std::lround ((double) inputLength * toRate / fromRate);
    return (int) std::clamp<long> (n, 0L, (long) maxOutputLength);
}

SincResampler::SincResampler (int inLength, double fromRate, double toRate, int outLength)
    : inputLength (std::max (0, inLength)),
      outputLength (std::clamp (outLength, 0, maxOutputLength)),
      plainCopy (fromRate == toRate)
{
    if (plainCopy)
        return;

    const double ratio = fromRate / toRate;
    // Going down in rate, the sinc is widened to cut above the new Nyquist: 96000 to 48000 gives
    // 0.5. Going up it stays at 1.
    const double cutoff = std::min (toRate / fromRate, 1.0);
    taps.resize ((size_t) outputLength);

    for (int i = 0; i < outputLength; ++i)
    {
        const double t = i * ratio;
        const int centre = (int) t;
        const int first = std::max (centre - halfWidth, 0);
        const int end = std::min (centre + halfWidth + 1, inputLength);
        auto& tap = taps[(size_t) i];
        tap.first = first;
        tap.weightOffset = (int) weights.size();

        for (int j = first; j < end; ++j)
        {
            if (std::abs (t - j) > halfWidth)
                continue;
            const double x = pi * (t - j);
            const double cx = cutoff * x;
            const double sinc = std::abs (cx) < 1.0e-12 ? 1.0 : std::sin (cx) / cx;
            const double window = 0.5 + 0.5 * std::cos (x / halfWidth);
            // The factor ratio keeps the sum of the response, and so its convolution gain, about
            // the same: halving the rate halves the samples and doubles each.
            weights.push_back (ratio * window * cutoff * sinc);
        }
        // Samples with |t - j| > 32 can only sit at the two ends of the run, so the kept
        // taps stay contiguous from the first one that passed.
        tap.count = (int) weights.size() - tap.weightOffset;
        // For t = 100.5 the scan starts at 68, which is 32.5 away and was skipped, so the first
        // stored weight belongs to sample 69. Without the shift the weights would meet samples one
        // place too early.
        if (tap.count > 0 && std::abs (t - first) > halfWidth)
            tap.first = first + 1;
    }
}

void SincResampler::apply (const float* input, float* output) const
{
    if (plainCopy)
    {
        const int n = std::min (inputLength, outputLength);
        std::copy (input, input + n, output);
        std::fill (output + n, output + outputLength, 0.0f);
        return;
    }

    for (int i = 0; i < outputLength; ++i)
    {
        const auto& tap = taps[(size_t) i];
        const double* w = weights.data() + tap.weightOffset;
        const float* x = input + tap.first;
        double sum = 0.0;
        for (int k = 0; k < tap.count; ++k)
            sum += w[k] * (double) x[k];
        output[i] = (float) sum;
    }
}

std::vector<float> resampleImpulse (const float* samples, int count, double fromRate, double toRate)
{
    const SincResampler resampler (count, fromRate, toRate, SincResampler::outputLengthFor (count, fromRate, toRate));
    std::vector<float> out ((size_t) resampler.getOutputLength());
    resampler.apply (samples, out.data());
    return out;
}
} // namespace hsAudio
