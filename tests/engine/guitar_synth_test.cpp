/*
 * Drives a GuitarSynth with signals built in memory and judges what comes out by its peak level,
 * by spectrumProbe tone measurements or by exact comparison. Most tests pass a mono vector to
 * render, which cuts it into blocks, runs the voice over them in place and collects channel 0. The
 * voice carries state from one process call to the next, so the tests construct a fresh synth and
 * call prepare with the sample rate before the first block.
 */
#include "engine/synth/GuitarSynth.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int blockSize = 128;

// Filter, drive and envelope keep their defaults, so passing 1, 0, 0 isolates the square under
// ordinary settings.
GuitarSynthSettings mixOnly (float square, float sub, float poly)
{
    GuitarSynthSettings s;
    s.square = square;
    s.sub = sub;
    s.poly = poly;
    return s;
}

// Runs a mono input through the voice in blocks and returns channel 0 of the output.
std::vector<float> render (GuitarSynth& synth, const std::vector<float>& input, const GuitarSynthSettings& s, int channels = 1)
{
    std::vector<float> out (input.size());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (std::size_t start = 0; start < input.size(); start += blockSize)
    {
        // The last block may be shorter: 44100 samples make 344 full blocks and one of 68. The
        // same n goes to process, so leftovers of the previous block behind it are not copied out.
        const int n = (int) std::min<std::size_t> (blockSize, input.size() - start);
        // Identical content in the channels keeps their average equal to the mono input, whatever
        // the channel count.
        for (int c = 0; c < channels; ++c)
            std::copy_n (input.data() + start, n, buffer.getWritePointer (c));
        synth.process (buffer, n, s);
        std::copy_n (buffer.getReadPointer (0), n, out.data() + start);
    }
    return out;
}

std::vector<float> sine (double hz, float amplitude, double seconds)
{
    std::vector<float> x ((std::size_t) (seconds * fs));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * (float) std::sin (twoPi * hz * (double) i / fs);
    return x;
}

float peak (const float* x, std::size_t n)
{
    float p = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}
} // namespace

TEST (GuitarSynth, SilenceInGivesSilenceOut)
{
    GuitarSynth synth;
    synth.prepare (fs);
    const auto out = render (synth, std::vector<float> ((std::size_t) fs, 0.0f), GuitarSynthSettings {});
    EXPECT_EQ (peak (out.data(), out.size()), 0.0f);
}

TEST (GuitarSynth, GateStaysClosedBelowThreshold)
{
    GuitarSynth synth;
    synth.prepare (fs);
    // An amplitude of 0.0012 is about -58 dB relative to full scale. The result has to be exactly
    // zero, not merely quiet.
    const auto out = render (synth, sine (110.0, 0.0012f, 1.0), GuitarSynthSettings {});
    EXPECT_EQ (peak (out.data(), out.size()), 0.0f);
}

TEST (GuitarSynth, VoiceDecaysToSilenceWhenInputStops)
{
    GuitarSynth synth;
    synth.prepare (fs);
    auto input = sine (196.0, 0.5f, 0.5);
    // Half a second of tone (24000 samples) is extended with three seconds of zeros to 168000
    // samples.
    input.resize ((std::size_t) (3.5 * fs), 0.0f);
    const auto out = render (synth, input, GuitarSynthSettings {});
    // Proves that the voice did sound; otherwise a gate that never opened would pass the silence
    // check below.
    EXPECT_GT (peak (out.data(), (std::size_t) (0.5 * fs)), 0.05f);
    // The tail starts at sample 144000, which is 2.5 s after the note stopped.
    const std::size_t tail = (std::size_t) (3.0 * fs);
    EXPECT_LT (peak (out.data() + tail, out.size() - tail), 1e-6f);
}

TEST (GuitarSynth, SquareFollowsFundamentalAndSubAnOctaveBelow)
{
    struct Case
    {
        const char* name;
        float square, sub;
        double expectedHz, absentHz;
    };
    // With 110 Hz going in, the two cases swap the expected and the absent pitch, so a voice
    // sounding at the wrong octave fails both amplitude checks.
    for (const auto& c : { Case { "square", 1.0f, 0.0f, 110.0, 55.0 }, Case { "sub", 0.0f, 1.0f, 55.0, 110.0 } })
    {
        GuitarSynth synth;
        synth.prepare (fs);
        const auto out = render (synth, sine (110.0, 0.5f, 1.5), mixOnly (c.square, c.sub, 0.0f));
        // Dropping the first half second keeps the onset out of the measurement. The remaining
        // second holds whole cycles of both 55 Hz and 110 Hz.
        const std::vector<float> settled (out.begin() + (std::ptrdiff_t) (0.5 * fs), out.end());

        EXPECT_NEAR (spectrumProbe::dominantFrequency (settled, fs, 20.0, 2000.0), c.expectedHz, 0.5) << c.name;
        // A square has odd harmonics only: the octave sub has nothing at the input's pitch,
        // and the plain square nothing an octave below it.
        const double wanted = spectrumProbe::toneAmplitude (settled.data(), settled.size(), c.expectedHz, fs);
        const double unwanted = spectrumProbe::toneAmplitude (settled.data(), settled.size(), c.absentHz, fs);
        EXPECT_GT (wanted, 0.05) << c.name;
        // A factor of 0.02 puts the unwanted tone at least 34 dB below the wanted one.
        EXPECT_LT (unwanted, 0.02 * wanted) << c.name;
    }
}

// The reference is a mono run over the average of both signals. Two and three channel runs must
// reproduce it sample for sample, in each channel.
TEST (GuitarSynth, EveryChannelCarriesTheVoiceOfTheFirstTwo)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // 4096 is 32 blocks of 128. It has to stay a multiple of blockSize, because the loop below
    // takes full blocks without checking for a remainder.
    const int n = 4096;
    std::vector<float> a (n), b (n), mean (n);
    for (int i = 0; i < n; ++i)
    {
        a[(std::size_t) i] = 0.5f * (float) std::sin (twoPi * 110.0 * i / fs);
        b[(std::size_t) i] = 0.3f * (float) std::sin (twoPi * 330.0 * i / fs);
        mean[(std::size_t) i] = 0.5f * (a[(std::size_t) i] + b[(std::size_t) i]);
    }
    const auto settings = mixOnly (0.7f, 0.4f, 0.5f);

    GuitarSynth monoSynth;
    monoSynth.prepare (fs);
    const auto expected = render (monoSynth, mean, settings);

    for (int channels : { 2, 3 })
    {
        GuitarSynth synth;
        synth.prepare (fs);
        juce::AudioBuffer<float> buffer (channels, n);
        std::copy (a.begin(), a.end(), buffer.getWritePointer (0));
        std::copy (b.begin(), b.end(), buffer.getWritePointer (1));
        if (channels > 2) // a third channel takes no part in the input
            for (int i = 0; i < n; ++i)
                buffer.setSample (2, i, noise (rng));
        for (int start = 0; start < n; start += blockSize)
        {
            // This block refers to the memory of buffer from sample start on, so process writes
            // its result in place and nothing needs copying back.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, start, blockSize);
            synth.process (block, blockSize, settings);
        }
        // The comparison is exact, so even a rounding difference in how the two inputs are
        // averaged would fail here.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (buffer.getSample (c, i), expected[(std::size_t) i]) << channels << " channels, channel " << c << " sample " << i;
    }
}

TEST (GuitarSynth, ExtremeSettingsStayFiniteAndBounded)
{
    GuitarSynthSettings s;
    s.square = s.sub = s.poly = 1.0f;
    s.drive = 1.0f;
    s.cutoff = 1.0f;
    s.env = 1.0f; // asks for 12 kHz x 32, held below Nyquist
    s.resonance = 1.0f;
    s.attack = s.release = s.decay = 0.0f;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        GuitarSynth synth;
        synth.prepare (rate);
        std::vector<float> plucks ((std::size_t) rate);
        // The modulo restarts the exponential while the sine runs on. At 48 kHz a note starts
        // every 4800 samples and decays with a time constant of 960, so it has fallen to e^-5,
        // about 0.7 %, when the next begins.
        for (std::size_t i = 0; i < plucks.size(); ++i) // a note picked every 100 ms
            plucks[i] = (float) (0.8 * std::exp (-(double) (i % (std::size_t) (rate / 10)) / (0.02 * rate))
                                 * std::sin (twoPi * 82.41 * (double) i / rate));
        const auto out = render (synth, plucks, s, 2);
        for (float y : out)
            ASSERT_TRUE (std::isfinite (y)) << rate;
        // The upper bound catches a filter that runs away without reaching infinity, the lower one
        // a voice that stays finite by being silent.
        EXPECT_LT (peak (out.data(), out.size()), 20.0f) << rate;
        EXPECT_GT (peak (out.data(), out.size()), 0.05f) << rate;
    }
}

TEST (GuitarSynth, NonFiniteInputIsTakenAsSilence)
{
    GuitarSynth synth;
    synth.prepare (fs);
    auto input = sine (110.0, 0.5f, 1.5);
    // The three bad samples sit in the middle of a sounding note, about 0.42 s in.
    input[20000] = std::numeric_limits<float>::quiet_NaN();
    input[20001] = std::numeric_limits<float>::infinity();
    input[20002] = -std::numeric_limits<float>::infinity();
    const auto out = render (synth, input, mixOnly (1.0f, 0.0f, 0.0f), 2);
    for (float y : out)
        ASSERT_TRUE (std::isfinite (y));
    // Listening resumes about 4000 samples after the bad input. Finding 110 Hz again shows that no
    // NaN stayed behind in the voice's state.
    const std::vector<float> after (out.begin() + 24000, out.end());
    EXPECT_NEAR (spectrumProbe::dominantFrequency (after, fs, 20.0, 2000.0), 110.0, 0.5);
}
