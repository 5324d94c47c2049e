#pragma once

#include <vector>

namespace hsAudio
{
// Windowed-sinc resampling of a short impulse response (a Hann-windowed sinc, 32 input
// samples either side). The kernel depends only on the lengths and the two rates, so it
// is computed once and applied to any number of responses of the same length.
class SincResampler
{
public:
    static constexpr int maxOutputLength = 8192;

    // Output length lround (inputLength * toRate / fromRate), at most maxOutputLength.
    static int outputLengthFor (int inputLength, double fromRate, double toRate);

    SincResampler (int inputLength, double fromRate, double toRate, int outputLength);

    int getOutputLength() const noexcept { return outputLength; }

    // input holds inputLength samples, output receives outputLength samples.
    void apply (const float* input, float* output) const;

private:
    struct Tap
    {
        int first = 0, count = 0, weightOffset = 0;
    };

    int inputLength, outputLength;
    bool plainCopy;
    std::vector<Tap> taps;
    std::vector<double> weights;
};

// Resamples count samples from fromRate to toRate (equal rates copy); at most 8192 samples.
std::vector<float> resampleImpulse (const float* samples, int count, double fromRate, double toRate);
} // namespace hsAudio
