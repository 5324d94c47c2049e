/*
 * Turns a recording into three relative band spectra. addFrames() windows and transforms
 * overlapping frames, appending each frame's band powers to bandPowers and its mean square to
 * energies; curve() then gates, averages, converts to dB and removes the row means. Both vectors
 * grow in step, and the size of energies is also the index of the next frame, which lets a growing
 * recording resume where it stopped. curve() changes no state, so it can be called between
 * additions.
 */
#include "engine/analysis/ProfileAnalyser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int fftOrder = 13;
constexpr int frameLength = 1 << fftOrder;
constexpr int hopLength = 2048;
constexpr int highestBin = frameLength / 2;
constexpr int minimumFrames = 8;
constexpr int bandsPerFrame = 2 * profileBandCount; // left bands, then right bands
} // namespace

ProfileFrameAnalyser::ProfileFrameAnalyser (double sampleRate)
    : usable (sampleRate >= 22050.0), // NaN rates refused too
      fft (fftOrder),
      work ((size_t) frameLength),
      spectrum ((size_t) frameLength),
      window ((size_t) frameLength),
      ranges ((size_t) profileBandCount)
{
    for (int j = 0; j < frameLength; ++j)
        window[(size_t) j] = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * j / frameLength));

    // Third-octave bin range of every profile band.
    const double sixthOctave = std::pow (2.0, 1.0 / 6.0);
    const double binsPerHz = usable ? frameLength / sampleRate : 0.0;
    // With an unusable rate binsPerHz is 0 and every range collapses to bin 1; addFrames() then
    // returns before reading them.
    for (int i = 0; i < profileBandCount; ++i)
    {
        const double f = profileBandCentreHz (i);
        // Starting at bin 1 leaves out DC and keeps the mirror index frameLength - bin inside the
        // spectrum.
        const int lo = juce::jlimit (1, highestBin, (int) std::ceil (f / sixthOctave * binsPerHz));
        // At 192 kHz the 60 Hz band spans bins 2.28 to 2.87, so lo is 3 while the floor gives 2.
        // Raising hi to lo leaves one bin and keeps the divisor hi - lo + 1 above zero.
        const int hi = juce::jlimit (lo, highestBin, (int) std::floor (f * sixthOctave * binsPerHz));
        ranges[(size_t) i] = { lo, hi };
    }
}

void ProfileFrameAnalyser::reset() noexcept
{
    bandPowers.clear();
    energies.clear();
}

void ProfileFrameAnalyser::addFrames (const juce::AudioBuffer<float>& buffer, int sampleCount)
{
    const int n = std::min (buffer.getNumSamples(), sampleCount);
    if (! usable || n < frameLength || buffer.getNumChannels() < 1)
        return;

    // 12,288 samples give (12288 - 8192) / 2048 + 1 = 3 frames; a remainder shorter than a hop
    // waits for a later call.
    const int frameCount = (n - frameLength) / hopLength + 1;
    const float* channels[2] = { buffer.getReadPointer (0),
                                 buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0) };
    for (int frame = getFrameCount(); frame < frameCount; ++frame)
    {
        // Both channels in one complex transform, left as the real part and right as the
        // imaginary part: X[k] and conj (X[N - k]) part them again, at half the cost of two
        // real transforms.
        double energy = 0.0;
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* in = channels[ch] + (size_t) frame * hopLength;
            for (int j = 0; j < frameLength; ++j)
            {
                // A single NaN or infinity would spread through the transform into all bins, so it
                // counts as silence.
                const float x = std::isfinite (in[j]) ? in[j] : 0.0f;
                energy += (double) x * x;
                const float windowed = x * window[(size_t) j];
                if (ch == 0)
                    work[(size_t) j].real (windowed);
                else
                    work[(size_t) j].imag (windowed);
            }
        }
        fft.perform (work.data(), spectrum.data(), false);

        float powers[bandsPerFrame];
        for (int i = 0; i < profileBandCount; ++i)
        {
            const auto [lo, hi] = ranges[(size_t) i];
            double left = 0.0, right = 0.0;
            for (int bin = lo; bin <= hi; ++bin)
            {
                const auto z = spectrum[(size_t) bin], mirror = spectrum[(size_t) (frameLength - bin)];
                const double sumRe = (double) z.real() + mirror.real(), differenceRe = (double) z.real() - mirror.real();
                const double sumIm = (double) z.imag() + mirror.imag(), differenceIm = (double) z.imag() - mirror.imag();
                // sumRe and differenceIm are twice the real and imaginary parts of the left
                // spectrum, sumIm and differenceRe twice those of the right apart from sign, so
                // 0.25 undoes the squared factor of 2.
                left += 0.25 * (sumRe * sumRe + differenceIm * differenceIm);
                right += 0.25 * (sumIm * sumIm + differenceRe * differenceRe);
            }
            // The mean over the bins, not their sum, keeps wide upper bands from reading louder
            // just for holding more bins.
            powers[i] = (float) (left / (hi - lo + 1));
            powers[profileBandCount + i] = (float) (right / (hi - lo + 1));
        }
        bandPowers.insert (bandPowers.end(), powers, powers + bandsPerFrame);
        energies.push_back (energy / (2.0 * frameLength));
    }
}

ProfileCurve ProfileFrameAnalyser::curve (const juce::String& name) const
{
    ProfileCurve curve;
    curve.name = name;
    if (energies.empty())
        return curve;

    // The gate needs the loudest frame first, so the frames are kept until here.
    const double loudest = *std::max_element (energies.begin(), energies.end());
    if (loudest < 1e-8)
        return curve;

    // Average the frames within 35 dB of the loudest.
    const double gate = std::max (std::pow (10.0, -3.5) * loudest, 1e-9);
    std::vector<double> sums ((size_t) ProfileCurve::rowCount * profileBandCount, 0.0);
    for (size_t frame = 0; frame < energies.size(); ++frame)
    {
        if (energies[frame] < gate)
            continue;
        ++curve.framesUsed;
        const float* powers = bandPowers.data() + frame * bandsPerFrame;
        for (int i = 0; i < profileBandCount; ++i)
        {
            const double l = powers[i], r = powers[profileBandCount + i];
            sums[(size_t) i] += (l + r) / 2.0;
            sums[(size_t) (profileBandCount + i)] += l;
            sums[(size_t) (2 * profileBandCount + i)] += r;
        }
    }
    // Eight frames need at least 8192 + 7 * 2048 = 22,528 samples. On this exit framesUsed keeps
    // its count while valid stays false.
    if (curve.framesUsed < minimumFrames)
        return curve;

    // The 1e-20 floor turns an empty band into -200 dB instead of minus infinity, which would ruin
    // the row mean taken next.
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
        for (int i = 0; i < profileBandCount; ++i)
            curve.row (r)[(size_t) i] = (float) (10.0 * std::log10 (std::max (sums[(size_t) (r * profileBandCount + i)] / curve.framesUsed, 1e-20)));
    removeRowMeans (curve);
    curve.valid = true;
    return curve;
}

ProfileCurve analyseProfileCurve (const juce::AudioBuffer<float>& buffer, double sampleRate, int sampleCount,
                                  const juce::String& name)
{
    ProfileFrameAnalyser analyser (sampleRate);
    analyser.addFrames (buffer, sampleCount);
    return analyser.curve (name);
}
