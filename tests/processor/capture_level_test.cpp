#include "processor/CaptureLevel.h"
#include "support/ProcessorFixture.h"

#include <chrono>
#include <cmath>
#include <future>

namespace
{
constexpr double rate = 48000.0;

juce::AudioBuffer<float> sine (double seconds, float amplitude, double hz = 1000.0)
{
    juce::AudioBuffer<float> buffer (2, (int) (seconds * rate));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return buffer;
}

// Post effects that only double the dry path and apply the output gain.
RigSettings plainSettings()
{
    RigSettings s;
    s.delay = 0.0f;
    s.reverb = 0.0f;
    s.doubler = 0.0f;
    s.chorusMix = 0.0f;
    return s;
}

int firstToneOf (ToneLevelFamily family)
{
    for (int tone = 0; tone < toneCount; ++tone)
        if (isLibraryTone (tone) && toneLevelFamily (toneResourceId (tone)) == family)
            return tone;
    return -1;
}

class CaptureLevel : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->prepareToPlay (rate, 512);
    }

    float measure (const juce::AudioBuffer<float>& capture, float* headroom = nullptr,
                   const MatchEqTable& table = {}, bool active = false)
    {
        return processor->measureCaptureLevel (capture, plainSettings(), table, active, headroom);
    }

    const float target = levelCalibrationTable().targetDb;
};

TEST_F (CaptureLevel, AKnownSineGivesItsComputedLevelAndHeadroom)
{
    processor->currentTone = firstToneOf (ToneLevelFamily::ordinary);
    const float amplitude = 0.5f;
    // Doubled dry path at -48 dB, read 24 dB up.
    const float peakDb = juce::Decibels::gainToDecibels (2.0f * amplitude) - 48.0f + 24.0f;
    const float levelDb = peakDb - 3.0103f;
    float headroom = 0.0f;
    const float trim = measure (sine (2.0, amplitude), &headroom);
    EXPECT_NEAR (headroom, -27.0f - peakDb, 0.02f);
    EXPECT_NEAR (trim, std::min (headroom, target - levelDb), 0.02f);

    // Windows far below the loudest (here the silence after the phrase) do not count; the
    // phrase ends on a window boundary (0.5 s + three windows of 0.3 s).
    auto phraseThenSilence = sine (3.4, amplitude);
    for (int channel = 0; channel < 2; ++channel)
        phraseThenSilence.clear (channel, (int) (1.4 * rate), (int) (2.0 * rate));
    EXPECT_NEAR (measure (phraseThenSilence), trim, 0.05f);

    // A match table counts only while it is active.
    MatchEqTable boost;
    for (auto& gain : boost.gainsDb[MatchEqTable::linkedRow])
        gain = 3.0f;
    EXPECT_NEAR (measure (sine (2.0, amplitude), nullptr, boost, false), trim, 0.02f);
    EXPECT_LT (measure (sine (2.0, amplitude), nullptr, boost, true), trim - 1.0f);
}

TEST_F (CaptureLevel, UnmeasurableCapturesGiveNaN)
{
    processor->currentTone = firstToneOf (ToneLevelFamily::ordinary);
    EXPECT_TRUE (std::isnan (measure (sine (0.74, 0.5f)))) << "shorter than three quarters of a second";
    EXPECT_FALSE (std::isnan (measure (sine (0.76, 0.5f))));
    EXPECT_TRUE (std::isnan (measure (sine (2.0, 200.0f)))) << "the render reaches the clip";
    juce::AudioBuffer<float> silence (2, (int) rate * 2);
    silence.clear();
    EXPECT_TRUE (std::isnan (measure (silence)));
}

TEST_F (CaptureLevel, AQuietRenderIsLiftedOnlyToItsFamilysLimit)
{
    const auto quiet = sine (2.0, 1e-6f);
    processor->currentTone = firstToneOf (ToneLevelFamily::ordinary);
    EXPECT_FLOAT_EQ (measure (quiet), 18.0f);
    // A DI-fit tone's limit is 72 dB, but the peak reading never goes below -120 dB (-96 dB
    // as read), so its peak headroom stops the trim at -25 + 96 = 71 dB first.
    processor->currentTone = firstToneOf (ToneLevelFamily::diFit);
    EXPECT_FLOAT_EQ (measure (quiet), 71.0f);
    EXPECT_NEAR (measure (sine (2.0, 0.001f)), target + 80.9897f, 0.02f) << "a DI-fit trim may pass 18 dB";

    // A teen-spirit tone's lower peak target shows in its headroom.
    processor->currentTone = firstToneOf (ToneLevelFamily::teenSpiritV2);
    float teenHeadroom = 0.0f, ordinaryHeadroom = 0.0f;
    measure (quiet, &teenHeadroom);
    processor->currentTone = firstToneOf (ToneLevelFamily::ordinary);
    measure (quiet, &ordinaryHeadroom);
    EXPECT_NEAR (ordinaryHeadroom - teenHeadroom, 6.0f, 1e-3f);
}

TEST_F (CaptureLevel, AStopRequestEndsAMeasurementAtOnce)
{
    // Four minutes of capture take many seconds to measure; asked to stop, the measurement
    // returns within a block. The deadline only tells a prompt stop from a finished render.
    const auto capture = sine (240.0, 0.5f);
    auto result = std::async (std::launch::async, [&] { return measure (capture); });
    juce::Thread::sleep (500); // past the warm-up pause, into the render
    processor->signalThreadShouldExit();
    ASSERT_EQ (result.wait_for (std::chrono::seconds (1)), std::future_status::ready);
    EXPECT_TRUE (std::isnan (result.get()));
}
} // namespace
