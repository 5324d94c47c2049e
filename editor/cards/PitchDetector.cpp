#include "editor/cards/PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace editorCards
{
namespace
{
// The sum of (a[i] - b[i])^2 in double precision. Eight partial sums let the compiler keep
// whole vectors busy (a single running sum would be one long chain of dependent additions);
// the result differs from the serial sum only in the last bits of a double.
double squaredDifference (const float* a, const float* b, int count)
{
    constexpr int lanes = 8;
    double partial[lanes] {};
    int i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int k = 0; k < lanes; ++k)
        {
            const double delta = (double) a[i + k] - b[i + k];
            partial[k] += delta * delta;
        }
    double sum = 0.0;
    for (; i < count; ++i)
    {
        const double delta = (double) a[i] - b[i];
        sum += delta * delta;
    }
    for (const double p : partial)
        sum += p;
    return sum;
}
} // namespace

float PitchDetector::detectPitch (const float* x, int n, double fs, float& confidence)
{
    confidence = 0.0f;
    if (x == nullptr || n < 512 || ! std::isfinite (fs) || fs <= 0.0)
        return 0.0f;
    double sumSquares = 0.0;
    for (int i = 0; i < n; ++i)
        sumSquares += (double) x[i] * x[i];
    if (! (std::sqrt (sumSquares / n) >= 0.01)) // also refuses a buffer holding NaN
        return 0.0f;

    const int minLag = std::max (2, (int) (fs / 1200.0));
    const int maxLag = std::min ((int) std::min (fs / 60.0, 1.0e9), n / 2);
    if (maxLag < minLag)
        return 0.0f;
    // The largest lag still reads inside the n samples.
    const int window = n - maxLag - 1;

    difference.assign ((size_t) maxLag + 2, 0.0f);
    normalised.assign ((size_t) maxLag + 2, 1.0f);
    double total = 0.0;
    for (int tau = 1; tau <= maxLag + 1; ++tau)
    {
        difference[(size_t) tau] = (float) squaredDifference (x, x + tau, window);
        total += difference[(size_t) tau];
        normalised[(size_t) tau] = total > 0.0 ? (float) (tau * difference[(size_t) tau] / total) : 1.0f;
    }

    int tau = minLag;
    while (tau <= maxLag && normalised[(size_t) tau] >= 0.15f)
        ++tau;
    if (tau > maxLag)
        return 0.0f;
    while (tau + 1 <= maxLag && normalised[(size_t) tau + 1] < normalised[(size_t) tau])
        ++tau;

    confidence = std::clamp (1.0f - normalised[(size_t) tau], 0.0f, 1.0f);
    const double a = normalised[(size_t) tau - 1], b = normalised[(size_t) tau], c = normalised[(size_t) tau + 1];
    const double den = a - 2.0 * b + c;
    // At the bottom of a dip the shift stays within half a lag; a dip cut off at the lowest
    // lag searched must not throw the lag (and the frequency) off the scale.
    const double shift = std::abs (den) > 1e-9 ? std::clamp (0.5 * (a - c) / den, -1.0, 1.0) : 0.0;
    return (float) (fs / (tau + shift));
}

float noteFromFrequency (float hz) { return 12.0f * std::log2 (hz / 440.0f) + 69.0f; }

float frequencyFromNote (float note) { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }
} // namespace editorCards
