#include "engine/pitch/PitchShifter.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;

juce::AudioBuffer<float> sineBuffer (int channels, int n, double hz, float amplitude)
{
    juce::AudioBuffer<float> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, amplitude * (float) std::sin (twoPi * hz * i / fs + 0.3 * c));
    return b;
}

void processInBlocks (PitchShifter& shifter, juce::AudioBuffer<float>& buffer, float semitones, int blockSize = 256)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        shifter.process (block, n, semitones);
    }
}
} // namespace

TEST (PitchShifter, UnpreparedLeavesBufferUntouched)
{
    PitchShifter shifter;
    auto buffer = sineBuffer (2, 512, 440.0, 0.5f);
    const auto original = buffer;
    shifter.process (buffer, 512, 12.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i));
}

TEST (PitchShifter, SilenceStaysSilent)
{
    PitchShifter shifter;
    shifter.prepare (fs);
    juce::AudioBuffer<float> buffer (2, 20000);
    buffer.clear();
    processInBlocks (shifter, buffer, -12.0f);
    EXPECT_EQ (buffer.getMagnitude (0, 20000), 0.0f);
}

TEST (PitchShifter, SineComesOutAtTheShiftedPitch)
{
    struct Case
    {
        float semitones;
        double inHz, outHz;
    };
    for (const auto& c : { Case { 12.0f, 220.0, 440.0 }, Case { -12.0f, 440.0, 220.0 }, Case { 0.0f, 330.0, 330.0 },
                           Case { 7.0f, 220.0, 220.0 * std::pow (2.0, 7.0 / 12.0) }, Case { -5.0f, 523.25, 523.25 * std::pow (2.0, -5.0 / 12.0) } })
    {
        for (double rate : { 44100.0, 48000.0 })
        {
            PitchShifter shifter;
            shifter.prepare (rate);
            const int n = (int) rate;
            juce::AudioBuffer<float> buffer (1, n);
            for (int i = 0; i < n; ++i)
                buffer.setSample (0, i, 0.5f * (float) std::sin (twoPi * c.inHz * i / rate));
            processInBlocks (shifter, buffer, c.semitones);

            const std::vector<float> settled (buffer.getReadPointer (0) + n / 4, buffer.getReadPointer (0) + n);
            EXPECT_NEAR (spectrumProbe::dominantFrequency (settled, rate, 50.0, 4000.0), c.outHz, 1.0) << c.semitones << " at " << rate;
            // The splice keeps the output close to a pure sine of the input's level.
            const double amplitude = spectrumProbe::toneAmplitude (settled.data(), settled.size(), c.outHz, rate);
            const double total = spectrumProbe::rms (settled.data(), settled.size()) * std::sqrt (2.0);
            EXPECT_NEAR (amplitude, 0.5, 0.1) << c.semitones << " at " << rate;
            EXPECT_GT (amplitude / total, 0.95) << c.semitones << " at " << rate;
        }
    }
}

TEST (PitchShifter, ProcessesAtMostTwoChannelsAlike)
{
    PitchShifter shifter;
    shifter.prepare (fs);
    auto buffer = sineBuffer (3, 8192, 300.0, 0.4f);
    buffer.copyFrom (1, 0, buffer, 0, 0, 8192); // identical first two channels
    const auto original = buffer;
    processInBlocks (shifter, buffer, 12.0f);
    for (int i = 0; i < 8192; ++i)
    {
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
        ASSERT_EQ (buffer.getSample (2, i), original.getSample (2, i)) << i;
    }
    EXPECT_GT (buffer.getRMSLevel (0, 4096, 4096), 0.2f);
}
