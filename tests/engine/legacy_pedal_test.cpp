/*
 * Compares a sine processed by a LegacyPedal with the same sine left dry. runLegacy feeds the
 * pedal block by block and reference computes the matching input; the tests then compare the two
 * sample by sample or as a ratio of tone amplitudes in dB. Where a filter takes part, its expected
 * gain is calculated from Biquad coefficients at the test frequency. Gain measurements start late
 * enough to skip the knob ramps that follow prepare.
 */
#include "engine/filters/Biquad.h"
#include "engine/pedals/LegacyPedal.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int blockSize = 256;

// n has to be a multiple of blockSize, since each pass writes a whole block to out; the callers
// pass 8 or 40 blocks.
std::vector<float> runLegacy (LegacyPedal& pedal, const RigSettings& s, double hz, int n)
{
    std::vector<float> out ((size_t) n);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int start = 0; start < n; start += blockSize)
    {
        // The phase comes from the absolute index start + i, so the tone runs on without a jump at
        // block borders.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.1f * (float) std::sin (twoPi * hz * (start + i) / fs));
        pedal.process (buffer, s);
        for (int i = 0; i < blockSize; ++i)
        {
            // Both channels get the same input and must stay equal, which lets channel 0 stand for
            // the pair.
            EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
            out[(size_t) (start + i)] = buffer.getSample (0, i);
        }
    }
    return out;
}

// Uses the same expression as runLegacy, so a pedal that passes its input through can be compared
// with exact equality.
std::vector<float> reference (double hz, int n)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = 0.1f * (float) std::sin (twoPi * hz * i / fs);
    return x;
}
} // namespace

TEST (LegacyPedal, OffEmptyAndWahPassUnchanged)
{
    struct Case
    {
        bool on;
        int pedal;
    };
    // The first case keeps pedal 2 selected while switched off, which shows that the switch
    // overrides the selection.
    for (const auto& c : { Case { false, 2 }, Case { true, 0 }, Case { true, 3 } })
    {
        LegacyPedal pedal;
        pedal.prepare (fs, blockSize);
        RigSettings s;
        s.pedalOn = c.on;
        s.pedal = c.pedal;
        const auto out = runLegacy (pedal, s, 440.0, 8 * blockSize);
        const auto in = reference (440.0, 8 * blockSize);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[i], in[i]) << c.on << " " << c.pedal << " at " << i;
    }
}

TEST (LegacyPedal, LevelRampsOver40msToItsTarget)
{
    struct Case
    {
        int pedal;
        float drive, level;
        // Worked out, the cases give 0.5 x 18 = 9 dB for pedal 2 and (0.25 - 0.5) x 24 = -6 dB for
        // pedal 1.
        double expectedDb;
    };
    // Boost: drive x 18 dB (with its high-pass at 105 Hz, negligible at 2 kHz);
    // plain drive pedal: (level - 0.5) x 24 dB after its model.
    for (const auto& c : { Case { 2, 0.5f, 0.65f, 9.0 }, Case { 1, 0.55f, 0.25f, -6.0 } })
    {
        LegacyPedal pedal;
        pedal.prepare (fs, blockSize);
        RigSettings s;
        s.pedal = c.pedal;
        s.pedalDrive = c.drive;
        s.pedalLevel = c.level;
        const int n = 40 * blockSize;
        const auto out = runLegacy (pedal, s, 2000.0, n);
        const auto in = reference (2000.0, n);

        BiquadCoefficients highPass;
        makeHighPassBiquad (highPass, fs, 105.0, 0.707);
        const double filterDb = c.pedal == 2 ? 20.0 * std::log10 (biquadMagnitudeAt (highPass, 2000.0, fs)) : 0.0;
        const size_t settled = 2400; // past the 1920-sample ramp
        const double gainDb = 20.0 * std::log10 (spectrumProbe::toneAmplitude (out.data() + settled, (size_t) n - settled, 2000.0, fs)
                                                 / spectrumProbe::toneAmplitude (in.data() + settled, (size_t) n - settled, 2000.0, fs));
        EXPECT_NEAR (gainDb, c.expectedDb + filterDb, 0.05) << c.pedal;

        // Half way through the ramp the gain is half way between unity and the target.
        if (c.pedal == 1)
        {
            const float target = std::pow (10.0f, (float) c.expectedDb / 20.0f);
            // At index 959 the ramp has made 960 of its 1920 steps, as sample 0 already takes the
            // first one. With a target of 0.501 the gain is 1 - 0.499 x 0.5, about 0.75.
            const int k = 959;
            EXPECT_NEAR (out[(size_t) k], in[(size_t) k] * (1.0f + (target - 1.0f) * (k + 1) / 1920.0f), 1e-6f);
        }
    }
}

TEST (LegacyPedal, DrivePedalsTiltTheToneAroundTheMids)
{
    for (float tone : { 0.0f, 1.0f })
    {
        // Tone 0 gives -6 dB and tone 1 gives +6 dB. The low peak takes the opposite sign, so a
        // higher tone cuts around 500 Hz and lifts around 3.2 kHz.
        const double tiltDb = (tone - 0.5) * 12.0;
        BiquadCoefficients low, high;
        makePeakBiquad (low, fs, 500.0, 0.7, -tiltDb);
        makePeakBiquad (high, fs, 3200.0, 0.7, tiltDb);
        // The frequencies cover both peak centres and points below, between and above them, so a
        // wrong width shows up as well as a wrong gain.
        for (double hz : { 150.0, 500.0, 1300.0, 3200.0, 8000.0 })
        {
            LegacyPedal pedal;
            pedal.prepare (fs, blockSize);
            RigSettings s;
            s.pedal = 5;
            s.pedalLevel = 0.5f; // 0 dB
            s.pedalTone = tone;
            const int n = 40 * blockSize;
            const auto out = runLegacy (pedal, s, hz, n);
            const auto in = reference (hz, n);
            const size_t from = 4800; // past the 40 ms knob ramps
            const double gainDb = 20.0 * std::log10 (spectrumProbe::toneAmplitude (out.data() + from, (size_t) n - from, hz, fs)
                                                     / spectrumProbe::toneAmplitude (in.data() + from, (size_t) n - from, hz, fs));
            // The two filters act in series, so their magnitudes multiply before the conversion to
            // dB.
            const double expected = 20.0 * std::log10 (biquadMagnitudeAt (low, hz, fs) * biquadMagnitudeAt (high, hz, fs));
            EXPECT_NEAR (gainDb, expected, 0.05) << "tone " << tone << " at " << hz << " Hz";
        }
    }
}
