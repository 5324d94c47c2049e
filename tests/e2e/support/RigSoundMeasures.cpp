#include "RigSoundMeasures.h"

#include "engine/support/SpectrumProbe.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iomanip>
#include <sstream>

namespace
{
int orderFor (std::size_t length)
{
    int order = 1;
    while ((std::size_t (1) << order) < length)
        ++order;
    return order;
}

// The lag in [0, maxLag] at which the recording looks most like the dry phrase. The FFT
// only ranks the lags; the winner's correlation is then computed exactly in the time domain.
int bestLag (const float* dry, std::size_t length, const std::vector<float>& recorded, std::size_t start, int maxLag)
{
    const int order = orderFor (length + (std::size_t) maxLag + 1);
    const std::size_t size = std::size_t (1) << order;
    juce::dsp::FFT fft (order);

    std::vector<float> x (size * 2, 0.0f), y (size * 2, 0.0f);
    std::copy (dry, dry + length, x.begin());
    const std::size_t available = recorded.size() > start ? std::min (recorded.size() - start, length + (std::size_t) maxLag) : 0;
    std::copy (recorded.begin() + (std::ptrdiff_t) start, recorded.begin() + (std::ptrdiff_t) (start + available), y.begin());

    fft.performRealOnlyForwardTransform (x.data());
    fft.performRealOnlyForwardTransform (y.data());
    auto* xs = reinterpret_cast<std::complex<float>*> (x.data());
    auto* ys = reinterpret_cast<std::complex<float>*> (y.data());
    for (std::size_t k = 0; k < size; ++k)
        ys[k] = std::conj (xs[k]) * ys[k];
    fft.performRealOnlyInverseTransform (y.data());

    // Rank by correlation over the recording's energy in the window, so a louder stretch
    // of output does not win just for being loud.
    std::vector<double> energy (available + 1, 0.0);
    for (std::size_t n = 0; n < available; ++n)
        energy[n + 1] = energy[n] + (double) recorded[start + n] * recorded[start + n];

    int best = 0;
    double bestScore = -1.0;
    for (int lag = 0; lag <= maxLag && (std::size_t) lag < available; ++lag)
    {
        const std::size_t end = std::min (available, (std::size_t) lag + length);
        const double windowEnergy = energy[end] - energy[(std::size_t) lag];
        const double score = windowEnergy > 0.0 ? std::abs ((double) y[(std::size_t) lag]) / std::sqrt (windowEnergy) : 0.0;
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

double normalisedCorrelation (const float* a, const float* b, std::size_t count)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t n = 0; n < count; ++n)
    {
        ab += (double) a[n] * b[n];
        aa += (double) a[n] * a[n];
        bb += (double) b[n] * b[n];
    }
    return aa > 0.0 && bb > 0.0 ? std::abs (ab) / std::sqrt (aa * bb) : 0.0;
}

// Welch power spectrum (Hann frames of 4096, half overlap) summed into third-octave bands
// from 80 Hz to 8 kHz, in dB.
std::vector<double> thirdOctaveLevels (const float* signal, std::size_t count, double sampleRate)
{
    constexpr int order = 12;
    constexpr std::size_t frame = std::size_t (1) << order;
    juce::dsp::FFT fft (order);

    std::vector<double> power (frame / 2 + 1, 0.0);
    std::vector<float> buffer (frame * 2);
    for (std::size_t start = 0; start + frame <= count; start += frame / 2)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        for (std::size_t n = 0; n < frame; ++n)
            buffer[n] = signal[start + n] * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) n / frame));
        fft.performFrequencyOnlyForwardTransform (buffer.data(), true);
        for (std::size_t k = 0; k < power.size(); ++k)
            power[k] += (double) buffer[k] * buffer[k];
    }

    std::vector<double> levels;
    const double binHz = sampleRate / (double) frame;
    for (int band = -11; band <= 9; ++band) // 1 kHz x 2^(band/3): 79 Hz .. 7.9 kHz
    {
        const double centre = 1000.0 * std::pow (2.0, band / 3.0);
        const auto low = (std::size_t) std::ceil (centre * std::pow (2.0, -1.0 / 6.0) / binHz);
        const auto high = std::min (power.size() - 1, (std::size_t) std::floor (centre * std::pow (2.0, 1.0 / 6.0) / binHz));
        double sum = 0.0;
        for (std::size_t k = low; k <= high; ++k)
            sum += power[k];
        levels.push_back (10.0 * std::log10 (sum + 1e-30));
    }
    return levels;
}

// How far apart two spectral shapes are once their overall levels are set equal.
double shapeDistance (const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> difference (a.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        difference[k] = a[k] - b[k];
    double mean = 0.0;
    for (double d : difference)
        mean += d / (double) difference.size();
    double sum = 0.0;
    for (double d : difference)
        sum += (d - mean) * (d - mean);
    return std::sqrt (sum / (double) difference.size());
}
} // namespace

double toDecibels (double gain)
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -300.0;
}

RigSoundMeasures measureRigSound (const std::vector<float>& dry, const std::vector<float>& recorded,
                                  std::size_t phraseStart, std::size_t phraseLength, double sampleRate,
                                  int maxLagSamples)
{
    RigSoundMeasures m;
    for (float sample : recorded)
    {
        m.finite = m.finite && std::isfinite (sample);
        m.peak = std::max (m.peak, std::abs (sample));
    }
    if (! m.finite || recorded.size() < phraseStart + phraseLength)
        return m;

    // The first 50 ms may still hold what the server played before the test started.
    const auto preRollStart = (std::size_t) (0.05 * sampleRate);
    m.preRollRms = spectrumProbe::rms (recorded.data() + preRollStart, phraseStart - preRollStart);

    const float* phrase = dry.data() + phraseStart;
    m.lagSamples = bestLag (phrase, phraseLength, recorded, phraseStart, maxLagSamples);
    const std::size_t alignedStart = phraseStart + (std::size_t) m.lagSamples;
    const std::size_t aligned = std::min (phraseLength, recorded.size() - alignedStart);
    m.phraseRms = spectrumProbe::rms (recorded.data() + alignedStart, aligned);
    m.correlation = normalisedCorrelation (phrase, recorded.data() + alignedStart, aligned);
    m.spectralDistanceDb = shapeDistance (thirdOctaveLevels (recorded.data() + alignedStart, aligned, sampleRate),
                                          thirdOctaveLevels (phrase, aligned, sampleRate));
    return m;
}

std::string RigSoundMeasures::describe() const
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (3) << (finite ? "finite" : "NOT FINITE") << ", peak " << peak
         << ", phrase RMS " << std::setprecision (1) << toDecibels (phraseRms) << " dBFS, pre-roll RMS "
         << toDecibels (preRollRms) << " dBFS, lag " << lagSamples << " samples, correlation with the dry input "
         << std::setprecision (3) << correlation << ", spectral-shape distance " << std::setprecision (1)
         << spectralDistanceDb << " dB";
    return text.str();
}
