#include "support/ProcessorFixture.h"

#include "engine/analysis/ProfileAnalyser.h"

#include <samplerate.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
constexpr int blockSize = 256;

// Plucked open strings with their first harmonics, one every half second: the same sound
// in continuous time whatever the rate it is sampled at.
float guitar (double seconds)
{
    static constexpr double notes[] = { 82.41, 110.0, 146.83, 196.0 };
    const int pluck = (int) std::floor (seconds / 0.5);
    const double since = seconds - 0.5 * pluck, f0 = notes[pluck % 4];
    double x = 0.0;
    for (int k = 1; k * f0 < 6000.0; ++k)
        x += std::sin (2.0 * juce::MathConstants<double>::pi * k * f0 * since) / k;
    return (float) (0.15 * std::exp (-4.0 * since) * x);
}

constexpr double analysisRate = 48000.0;

// The analyser's frames have a fixed length in samples, so its bands would see a line
// spectrum at another resolution at every rate: each output is heard at 48 kHz instead.
juce::AudioBuffer<float> atAnalysisRate (const juce::AudioBuffer<float>& heard, double rate)
{
    if (rate == analysisRate)
        return heard;
    const int frames = heard.getNumSamples();
    std::vector<float> in (size_t (2 * frames)), out (size_t (2 * frames * analysisRate / rate + 16));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            in[size_t (2 * i + c)] = heard.getSample (c, i);
    SRC_DATA data {};
    data.data_in = in.data();
    data.input_frames = frames;
    data.data_out = out.data();
    data.output_frames = long (out.size() / 2);
    data.src_ratio = analysisRate / rate;
    EXPECT_EQ (src_simple (&data, SRC_SINC_BEST_QUALITY, 2), 0);
    juce::AudioBuffer<float> resampled (2, (int) data.output_frames_gen);
    for (int i = 0; i < resampled.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            resampled.setSample (c, i, out[size_t (2 * i + c)]);
    return resampled;
}

struct Heard
{
    ProfileCurve bands;
    double levelDb = 0.0;
};

Heard playDefaultTone (HarmosineProcessor& processor, double rate)
{
    processor.setPlayConfigDetails (2, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    const int settle = (int) (0.5 * rate), total = settle + (int) (4.0 * rate);
    juce::AudioBuffer<float> heard (2, total - settle), block (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
            block.setSample (0, i, guitar ((start + i) / rate));
        block.copyFrom (1, 0, block, 0, 0, n);
        processor.processBlock (block, midi);
        for (int i = std::max (0, settle - start); i < n; ++i)
            for (int c = 0; c < 2; ++c)
                heard.setSample (c, start + i - settle, block.getSample (c, i));
    }
    const double rms = 0.5 * (heard.getRMSLevel (0, 0, heard.getNumSamples()) + heard.getRMSLevel (1, 0, heard.getNumSamples()));
    const auto analysed = atAnalysisRate (heard, rate);
    return { analyseProfileCurve (analysed, analysisRate, analysed.getNumSamples(), "heard"), 20.0 * std::log10 (rms) };
}
} // namespace

// The models run at their own rate and the cabinets keep their level, so the default tone's
// spectrum and loudness do not follow the device's rate.
TEST_F (ProcessorFixture, DefaultToneSoundsAlikeAtEveryRate)
{
    const auto reference = playDefaultTone (*processor, 48000.0);
    ASSERT_TRUE (reference.bands.valid);
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        SetUp(); // a fresh processor per rate
        const auto heard = playDefaultTone (*processor, rate);
        ASSERT_TRUE (heard.bands.valid);
        float worst = 0.0f;
        int worstBand = 0;
        for (int b = 0; b < profileBandCount; ++b)
        {
            const float deviation = std::abs (heard.bands.linked[size_t (b)] - reference.bands.linked[size_t (b)]);
            if (deviation > worst)
                worst = deviation, worstBand = b;
        }
        EXPECT_LE (worst, 0.5f) << "at " << profileBandCentreHz (worstBand) << " Hz";
        EXPECT_NEAR (heard.levelDb, reference.levelDb, 0.5);
        std::cout << rate << " Hz: worst band deviation " << worst << " dB at " << profileBandCentreHz (worstBand)
                  << " Hz, level " << heard.levelDb - reference.levelDb << " dB, latency "
                  << processor->getLatencySamples() << " samples\n";
    }
}
