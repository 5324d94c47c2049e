/*
 * Feeds measureRigSound() signals whose right verdict is known in advance, all derived from one
 * synthetic guitar phrase with silence around it. The first test runs a table of outputs, from
 * plain copies to a distorted rig, hum, silence and a NaN, and compares the verdicts. The second
 * checks the measured lag, correlation, spectral distance and peak of delayed copies.
 */
#include "support/PluckedGuitar.h"
#include "support/RigSoundMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// The end-to-end verdicts are only as good as these measures: a copy of the input must be
// caught whatever its gain, polarity and delay, and a distorted, filtered rig must not be.
namespace
{
constexpr double sampleRate = 48000.0;
// Half a second of silence at 48 kHz, so there is a stretch before the first note to compare with
// the phrase.
constexpr std::size_t preRoll = 24000;
constexpr double pi = 3.14159265358979323846;

struct Played
{
    std::vector<float> dry;
    std::size_t phraseLength = 0;
};

Played playedPhrase()
{
    const auto phrase = pluckedGuitar::renderPhrase (sampleRate, 0.3f);
    Played played;
    played.dry.assign (preRoll, 0.0f);
    played.dry.insert (played.dry.end(), phrase.begin(), phrase.end());
    // A second of trailing silence leaves room for the delayed copies: even the longest lag used
    // here, 4096 samples, pushes no note off the end. phraseLength leaves out both paddings.
    played.dry.resize (played.dry.size() + 48000, 0.0f);
    played.phraseLength = phrase.size();
    return played;
}

std::vector<float> delayed (const std::vector<float>& signal, std::size_t delay, float gain)
{
    std::vector<float> out (signal.size(), 0.0f);
    // The output keeps the input's length, so the first delay samples stay zero and the last delay
    // samples of the input are dropped.
    for (std::size_t n = delay; n < signal.size(); ++n)
        out[n] = gain * signal[n - delay];
    return out;
}

// A crude amp and cabinet: hard drive, then two one-pole low-passes at 2.5 kHz and a
// one-pole high-pass at 100 Hz.
std::vector<float> crudeRig (const std::vector<float>& signal)
{
    std::vector<float> out (signal.size());
    // One-pole coefficients for 48 kHz: about 0.279 for the low-passes and 0.987 for the
    // high-pass.
    const double lowPass = 1.0 - std::exp (-2.0 * pi * 2500.0 / sampleRate);
    const double highPass = std::exp (-2.0 * pi * 100.0 / sampleRate);
    double a = 0.0, b = 0.0, previousIn = 0.0, previousOut = 0.0;
    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        // A 0.3 peak becomes tanh (3.6), about 0.998, so loud notes are flattened and gain
        // harmonics the input lacks.
        const double driven = std::tanh (12.0 * signal[n]);
        a += lowPass * (driven - a);
        b += lowPass * (a - b);
        // Needs the low-passed value of the previous sample, so previousIn may only be updated
        // afterwards.
        previousOut = highPass * (previousOut + b - previousIn);
        previousIn = b;
        out[n] = (float) (0.5 * previousOut);
    }
    return out;
}

struct Case
{
    const char* name;
    std::function<std::vector<float> (const std::vector<float>&)> output;
    bool finite, audible, followsInput, differsFromInput;
};
} // namespace

TEST (RigSoundMeasures, VerdictsOnCopiesRigsHumSilenceAndGarbage)
{
    const auto played = playedPhrase();
    // The copies vary polarity, gain and delay, none of which may hide them: a gain of 0.25 is
    // about -12 dB.
    const Case cases[] = {
        { "copy, inverted, 300 samples late", [] (const auto& dry) { return delayed (dry, 300, -0.7f); }, true, true, true, false },
        { "copy, 12 dB down, on time", [] (const auto& dry) { return delayed (dry, 0, 0.25f); }, true, true, true, false },
        { "driven and filtered, 512 samples late", [] (const auto& dry) { return delayed (crudeRig (dry), 512, 1.0f); },
          true, true, true, true },
        { "hum whatever is played",
          [] (const auto& dry)
          {
              std::vector<float> hum (dry.size());
              for (std::size_t n = 0; n < hum.size(); ++n)
                  hum[n] = 0.1f * (float) std::sin (2.0 * pi * 60.0 * (double) n / sampleRate);
              return hum;
          },
          true, true, false, true },
        { "silence", [] (const auto& dry) { return std::vector<float> (dry.size(), 0.0f); }, true, false, true, true },
        { "one NaN",
          [] (const auto& dry)
          {
              auto out = delayed (dry, 0, 1.0f);
              // Lands inside the phrase, 1000 samples after its start; a single bad sample must be
              // enough to fail the finite verdict.
              out[preRoll + 1000] = std::numeric_limits<float>::quiet_NaN();
              return out;
          },
          false, false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto m = measureRigSound (played.dry, c.output (played.dry), preRoll, played.phraseLength, sampleRate, 8192);
        EXPECT_EQ (m.finite, c.finite) << m.describe();
        EXPECT_EQ (m.audible(), c.audible) << m.describe();
        // Checked for every row: silence and the NaN row are expected to count as following.
        EXPECT_EQ (m.followsInput(), c.followsInput) << m.describe();
        // Silent or non-finite output is not compared with the input, so the last flag of those
        // rows is never tested.
        if (c.finite && c.audible)
        {
            EXPECT_EQ (m.differsFromInput(), c.differsFromInput) << m.describe();
        }
    }
}

TEST (RigSoundMeasures, FindsTheRoundTripLagOfACopy)
{
    const auto played = playedPhrase();
    for (std::size_t lag : { std::size_t (0), std::size_t (256), std::size_t (777), std::size_t (4096) })
    {
        const auto m = measureRigSound (played.dry, delayed (played.dry, lag, 0.5f), preRoll, played.phraseLength, sampleRate, 8192);
        EXPECT_EQ (m.lagSamples, (int) lag);
        EXPECT_GT (m.correlation, 0.999);
        EXPECT_LT (m.spectralDistanceDb, 0.1);
        // The phrase peaks at 0.3 and the copy has half the gain, hence 0.15; the halving must
        // leave correlation and spectral distance unaffected.
        EXPECT_NEAR (m.peak, 0.15f, 1e-6f);
    }
}
