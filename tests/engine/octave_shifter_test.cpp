/*
 * Drives an octave unit block by block with a 220 Hz sine and checks each voice's pitch and level,
 * then the timing of its level ramp. Both tests share one runner, which requires the two channels
 * to match exactly and hands back channel 0. The unit keeps its state between runs, so the fade
 * test depends on the levels its first run leaves behind.
 */
#include "engine/pedals/OctaveShifter.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int blockSize = 256;

float sineAt (int i, double hz) { return 0.5f * (float) std::sin (twoPi * hz * i / fs); }

// Runs `seconds` of a stereo 220 Hz sine through the unit and returns channel 0.
std::vector<float> run (OctaveShifter& unit, double seconds, float up, float down, float dry)
{
    // Only whole blocks are run: 1.0 s gives 48000 / 256 = 187 blocks, or 47872 samples. The
    // sine's phase starts at 0 again on each call.
    const int n = (int) (seconds * fs) / blockSize * blockSize;
    std::vector<float> out ((size_t) n);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int start = 0; start < n; start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, sineAt (start + i, 220.0));
        unit.process (buffer, up, down, dry);
        for (int i = 0; i < blockSize; ++i)
        {
            EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
            out[(size_t) (start + i)] = buffer.getSample (0, i);
        }
    }
    return out;
}
} // namespace

TEST (OctaveShifter, EachVoiceAloneGivesItsOctave)
{
    struct Case
    {
        const char* name;
        float up, down, dry;
        double hz, absentHz;
    };
    // The third case passes 3, -1 and -0.5 and expects the same result as 1, 0 and 0, so levels
    // must be limited to 0..1.
    for (const auto& c : { Case { "up", 1.0f, 0.0f, 0.0f, 440.0, 220.0 }, Case { "down", 0.0f, 1.0f, 0.0f, 110.0, 220.0 },
                           Case { "up, held to 1", 3.0f, -1.0f, -0.5f, 440.0, 220.0 } })
    {
        OctaveShifter unit;
        unit.prepare (fs, blockSize);
        const auto out = run (unit, 1.0, c.up, c.down, c.dry);
        // Drops the first quarter of a second so that start-up does not count in the spectrum.
        const std::vector<float> settled (out.begin() + 12000, out.end());
        EXPECT_NEAR (spectrumProbe::dominantFrequency (settled, fs, 50.0, 4000.0), c.hz, 1.0) << c.name;
        const double wanted = spectrumProbe::toneAmplitude (settled.data(), settled.size(), c.hz, fs);
        EXPECT_NEAR (wanted, 0.5, 0.1) << c.name;
        EXPECT_LT (spectrumProbe::toneAmplitude (settled.data(), settled.size(), c.absentHz, fs), 0.02 * wanted) << c.name;
    }
}

TEST (OctaveShifter, DryLevelFadesLinearlyOver20ms)
{
    OctaveShifter unit;
    unit.prepare (fs, blockSize);
    const auto dry = run (unit, 0.1, 0.0f, 0.0f, 1.0f); // prepared levels: dry only, no ramp
    for (int i = 0; i < (int) dry.size(); ++i)
        ASSERT_EQ (dry[(size_t) i], sineAt (i, 220.0)) << i;

    const auto fading = run (unit, 0.05, 0.0f, 0.0f, 0.0f);
    const int ramp = 960;
    for (int i = 0; i < (int) fading.size(); ++i)
    {
        // The first faded sample is already one step down, at 959/960, and sample 959 reaches 0.
        const float gain = i < ramp ? 1.0f - (float) (i + 1) / ramp : 0.0f;
        ASSERT_NEAR (fading[(size_t) i], gain * sineAt (i, 220.0), 1e-5f) << i;
    }
}
