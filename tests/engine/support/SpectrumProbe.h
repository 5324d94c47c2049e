#pragma once

#include <cstddef>
#include <vector>

// Spectral measurements for engine tests, computed independently of the code under test.
namespace spectrumProbe
{
// Frequency of the strongest spectral peak between minHz and maxHz (Hann-windowed FFT
// of the whole signal, zero-padded to a power of two, with parabolic peak interpolation).
double dominantFrequency (const std::vector<float>& signal, double sampleRate, double minHz, double maxHz);

// Amplitude of the sinusoid at one frequency (Hann-windowed single-bin DFT, scaled so a
// sine of amplitude a reads about a).
double toneAmplitude (const float* signal, std::size_t count, double frequencyHz, double sampleRate);

double rms (const float* signal, std::size_t count);
} // namespace spectrumProbe
