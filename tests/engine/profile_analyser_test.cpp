#include "engine/analysis/ProfileAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;

juce::AudioBuffer<float> noiseBuffer (int channels, int samples, float amplitude, juce::int64 seed)
{
    juce::AudioBuffer<float> b (channels, samples);
    juce::Random random (seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return b;
}

void writeSine (juce::AudioBuffer<float>& b, int from, int to, double hz, double amplitude)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            b.setSample (ch, i, (float) (amplitude * std::sin (twoPi * hz * i / fs)));
}

double rowMean (const ProfileCurve::Row& row)
{
    double s = 0.0;
    for (float v : row)
        s += v;
    return s / profileBandCount;
}
} // namespace

TEST (ProfileAnalyser, RefusesTooShortOrTooSlowInput)
{
    struct Case
    {
        int samples;
        double rate;
        bool valid;
    };
    const Case cases[] = { { 8191, fs, false },
                           { 48000, 22049.0, false },
                           { 48000, std::numeric_limits<double>::quiet_NaN(), false },
                           { 48000, 22050.0, true } };
    for (const auto& c : cases)
    {
        const auto b = noiseBuffer (2, c.samples, 0.5f, 1);
        const auto curve = analyseProfileCurve (b, c.rate, c.samples, "capture");
        EXPECT_EQ (curve.valid, c.valid) << c.samples << " samples at " << c.rate;
        EXPECT_EQ (curve.name, "capture");
        EXPECT_EQ (curve.framesUsed, c.valid ? 20 : 0);
    }
    EXPECT_FALSE (analyseProfileCurve (juce::AudioBuffer<float>(), fs, 100000, "none").valid);
}

TEST (ProfileAnalyser, NeedsEightFramesAndHonoursSampleCount)
{
    // 8,192 + 7 x 2,048 samples is exactly eight frames; one hop fewer leaves seven.
    struct Case
    {
        int samples;
        int frames;
        bool valid;
    };
    const Case cases[] = { { 22528, 8, true }, { 22527, 7, false }, { 20480, 7, false }, { 22528 + 2047, 8, true } };
    const auto loud = noiseBuffer (2, 40000, 0.5f, 7);
    for (const auto& c : cases)
    {
        const auto curve = analyseProfileCurve (loud, fs, c.samples, "x");
        EXPECT_EQ (curve.framesUsed, c.frames) << c.samples;
        EXPECT_EQ (curve.valid, c.valid) << c.samples;
    }
    // The buffer's own length limits as well as the count.
    const auto exact = noiseBuffer (2, 22528, 0.5f, 8);
    EXPECT_EQ (analyseProfileCurve (exact, fs, 1 << 30, "x").framesUsed, 8);
}

TEST (ProfileAnalyser, SilenceAndNonFiniteSamplesGiveNoFrames)
{
    juce::AudioBuffer<float> silent (2, 48000);
    silent.clear();
    auto curve = analyseProfileCurve (silent, fs, 48000, "quiet");
    EXPECT_FALSE (curve.valid);
    EXPECT_EQ (curve.framesUsed, 0);

    for (int i = 0; i < 48000; i += 3)
        silent.setSample (i % 2, i, std::numeric_limits<float>::quiet_NaN());
    curve = analyseProfileCurve (silent, fs, 48000, "nan");
    EXPECT_FALSE (curve.valid);
    EXPECT_EQ (curve.framesUsed, 0);
}

TEST (ProfileAnalyser, EnergyGateKeepsFramesWithinThirtyFiveDecibels)
{
    // A full-scale burst over the first 41,984 samples, then a long tail 30 or 40 dB down.
    // Frame k starts at 2,048 k; frames 0..20 overlap the burst by at least 1,024 samples,
    // so they sit well above the gate; frames wholly in the tail pass only when it is
    // within 35 dB.
    constexpr int burstEnd = 20 * 2048 + 1024, total = 200000;
    constexpr int frames = (total - 8192) / 2048 + 1;
    struct Case
    {
        double tailDb;
        int expectedFrames;
    };
    for (const auto c : { Case { -30.0, frames }, Case { -40.0, 21 } })
    {
        juce::AudioBuffer<float> b (2, total);
        writeSine (b, 0, burstEnd, 1000.0, 1.0);
        writeSine (b, burstEnd, total, 1000.0, std::pow (10.0, c.tailDb / 20.0));
        const auto curve = analyseProfileCurve (b, fs, total, "burst");
        EXPECT_EQ (curve.framesUsed, c.expectedFrames) << c.tailDb;
        EXPECT_TRUE (curve.valid);
    }
}

TEST (ProfileAnalyser, MonoGivesEqualRowsAndRowsAverageZero)
{
    const auto mono = noiseBuffer (1, 60000, 0.3f, 3);
    const auto m = analyseProfileCurve (mono, fs, 60000, "mono");
    ASSERT_TRUE (m.valid);
    EXPECT_EQ (m.left, m.right);
    EXPECT_EQ (m.linked, m.left);

    auto stereo = noiseBuffer (2, 60000, 0.3f, 4);
    writeSine (stereo, 0, 60000, 300.0, 0.2); // make the sides differ beyond the noise
    for (int i = 0; i < 60000; ++i)
        stereo.setSample (1, i, stereo.getSample (1, i) * 0.25f);
    const auto s = analyseProfileCurve (stereo, fs, 60000, "stereo");
    ASSERT_TRUE (s.valid);
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
        EXPECT_NEAR (rowMean (s.row (r)), 0.0, 1e-4) << r;
    EXPECT_NE (s.left, s.right);
}

TEST (ProfileAnalyser, SineLandsInTheBandOfItsFrequency)
{
    // Bin-centred tones, so every third-octave band that holds the frequency holds its bin.
    for (int bin : { 20, 75, 171, 512, 1365 })
    {
        const double hz = bin * fs / 8192.0;
        juce::AudioBuffer<float> b (2, 48000);
        writeSine (b, 0, 48000, hz, 0.5);
        const auto curve = analyseProfileCurve (b, fs, 48000, "sine");
        ASSERT_TRUE (curve.valid);
        const int loudest = (int) (std::max_element (curve.linked.begin(), curve.linked.end()) - curve.linked.begin());
        const double centre = 60.0 * std::pow (200.0, loudest / 127.0), edge = std::pow (2.0, 1.0 / 6.0);
        EXPECT_LE (centre / edge, hz * 1.0001) << hz;
        EXPECT_GE (centre * edge, hz * 0.9999) << hz;
        EXPECT_GT (curve.linked[(size_t) loudest], 20.0f) << hz; // far above the mean
    }
}

TEST (ProfileAnalyser, AGrowingRecordingAnalysedInStepsEqualsOneFullAnalysis)
{
    // Quiet noise, then a loud passage late in the recording: the gate moves as frames arrive.
    auto b = noiseBuffer (2, 150000, 0.002f, 7);
    writeSine (b, 90000, 120000, 440.0, 0.6);
    for (int i = 120000; i < 150000; ++i)
        b.setSample (1, i, 0.3f * b.getSample (1, i) / 0.002f);

    ProfileFrameAnalyser analyser (fs);
    // Steps off the hop grid, some shorter than a hop, some of many frames.
    const int counts[] = { 5000, 8192, 9000, 10239, 10240, 30001, 30002, 64000, 90001, 121000, 149999, 150000 };
    for (const int count : counts)
    {
        analyser.addFrames (b, count);
        const auto stepped = analyser.curve ("Live input");
        const auto full = analyseProfileCurve (b, fs, count, "Live input");
        ASSERT_EQ (stepped.valid, full.valid) << count;
        EXPECT_EQ (stepped.framesUsed, full.framesUsed) << count;
        EXPECT_EQ (analyser.getFrameCount(), count < 8192 ? 0 : (count - 8192) / 2048 + 1) << count;
        for (int r = 0; r < ProfileCurve::rowCount; ++r)
            EXPECT_EQ (stepped.row (r), full.row (r)) << "row " << r << " at " << count;
    }

    // After a reset the next recording starts over at its own first sample.
    const auto other = noiseBuffer (1, 40000, 0.4f, 9);
    analyser.reset();
    analyser.addFrames (other, 20000);
    analyser.addFrames (other, 40000);
    const auto restarted = analyser.curve ("Live input");
    const auto otherFull = analyseProfileCurve (other, fs, 40000, "Live input");
    ASSERT_TRUE (restarted.valid);
    EXPECT_EQ (restarted.framesUsed, otherFull.framesUsed);
    EXPECT_EQ (restarted.linked, otherFull.linked);
    EXPECT_EQ (restarted.right, otherFull.right);
}
