#pragma once

#include "engine/analysis/ProfileCurve.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// Averages the third-octave band powers of 8,192-point frames (hop 2,048) over the
// frames within 35 dB of the loudest one. Reads at most sampleCount samples of the
// first two channels (a mono buffer counts as both sides). Too short, too quiet or
// too sparse a recording gives an invalid curve. Allocates its work buffers per call;
// meant for the analysis thread.
ProfileCurve analyseProfileCurve (const juce::AudioBuffer<float>& buffer, double sampleRate, int sampleCount,
                                  const juce::String& name);

// The same analysis for a recording that grows: every frame's band powers and energy are
// kept, so each call of addFrames transforms only the frames that have become whole, and
// curve() gives exactly what analyseProfileCurve gives for the samples added so far.
// Allocates; meant for the analysis thread.
class ProfileFrameAnalyser
{
public:
    explicit ProfileFrameAnalyser (double sampleRate);

    // Forgets every frame: the next recording starts at sample 0.
    void reset() noexcept;

    // Analyses the frames that lie wholly within the first sampleCount samples and were not
    // analysed yet. The buffer must hold the same recording on every call.
    void addFrames (const juce::AudioBuffer<float>& buffer, int sampleCount);

    int getFrameCount() const noexcept { return (int) energies.size(); }

    // The gate and the average over the frames so far.
    ProfileCurve curve (const juce::String& name) const;

private:
    struct BinRange
    {
        int lo, hi;
    };

    bool usable;
    juce::dsp::FFT fft;
    std::vector<juce::dsp::Complex<float>> work, spectrum;
    std::vector<float> window;
    std::vector<BinRange> ranges;
    std::vector<float> bandPowers; // per frame: left bands, then right bands
    std::vector<double> energies;
};
