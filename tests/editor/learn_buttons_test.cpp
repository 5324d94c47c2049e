/*
 * Runs the whole learning sequence through the editor's buttons with synthesised guitar audio.
 * play() feeds blocks to the processor, which moves the learn state from 1 to 2 and, once a stop
 * is requested, on to the calculation. The test then waits for state 0 without feeding audio,
 * ticks, and checks the result and its clearing.
 */
#include "support/EditorFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 512;

// A plucked note every half second (E2, A2, D3, G3, B3, E4), a few decaying harmonics each:
// enough of a guitar for the analysis to fit a match.
float guitarSample (int64_t n)
{
    static const float notes[] { 82.41f, 110.0f, 146.83f, 196.0f, 246.94f, 329.63f };
    const int64_t noteLength = (int64_t) (rate / 2);
    // Notes last 24000 samples and repeat after six. Sample 60000 is in the third note, 146.83 Hz,
    // at t = 0.25 s.
    const float f = notes[(n / noteLength) % 6];
    const double t = (double) (n % noteLength) / rate;
    float v = 0.0f;
    for (int h = 1; h <= 6; ++h)
        v += (float) (std::sin (2.0 * juce::MathConstants<double>::pi * f * h * t) * std::exp (-t * (2.0 + h)) / h);
    return 0.3f * v;
}
} // namespace

class LearnButtons : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The channel count, rate and block size are set before prepareToPlay, and play() has to
        // use the same ones.
        processor.setPlayConfigDetails (2, 2, rate, blockLength);
        processor.prepareToPlay (rate, blockLength);
    }

    void play (double seconds, bool silent = false)
    {
        juce::AudioBuffer<float> block (2, blockLength);
        juce::MidiBuffer midi;
        // Rounded up to whole blocks: 2.5 s is 234.4 blocks, so 235 are played.
        for (int b = 0; b < (int) std::ceil (seconds * rate / blockLength); ++b)
        {
            for (int i = 0; i < blockLength; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, i, silent ? 0.0f : guitarSample (position + i));
            // Kept between calls, so the next play() carries on with the melody and does not
            // restart it.
            position += blockLength;
            processor.processBlock (block, midi);
        }
    }

    int64_t position = 0;
};

TEST_F (LearnButtons, LearnCaptureLearnReachesAMatch)
{
    click (editor->learnButton);
    EXPECT_EQ (editor->section, 0);
    EXPECT_EQ (processor.learnState.load(), 1);
    play (2.5);
    EXPECT_EQ (processor.learnState.load(), 2);
    tick();
    tick();
    EXPECT_EQ (editor->learnButton.getButtonText(), "Finish & match");
    EXPECT_TRUE (editor->cancelButton.isVisible());
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 30);
    EXPECT_FALSE (editor->chooseSongButton.isEnabled());

    click (editor->learnButton);
    EXPECT_TRUE (processor.stopCaptureRequested.load());
    // The request only sets a flag; two silent blocks give the processor the chance to act on it.
    play (0.02, true);
    tick();
    const int state = processor.learnState.load();
    // The calculation may already be over by now, so the busy look is checked only while it lasts.
    if (state >= 3 && state <= 5)
    {
        EXPECT_EQ (editor->learnButton.getButtonText(), "Calculating...");
        EXPECT_FALSE (editor->learnButton.isEnabled());
    }

    // The limit turns a calculation that never ends into a failed assertion, not a hanging test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (90);
    while (processor.learnState.load() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_EQ (processor.learnState.load(), 0);
    ASSERT_TRUE (processor.matchValid.load()) << processor.getStatusText();
    tick();
    EXPECT_EQ (editor->learnButton.getButtonText(), "Learn again");
    EXPECT_EQ (editor->statusLine.getText(), "EQ Match applied.");
    EXPECT_TRUE (editor->clearMatchButton.isEnabled());
    // The timer drops to 15 a second when idle, from 30 while learning.
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 15);
    EXPECT_TRUE (editor->liveCurve.valid);

    click (editor->clearMatchButton);
    EXPECT_FALSE (processor.matchValid.load());
    EXPECT_EQ (editor->learnButton.getButtonText(), "Learn my guitar");
}
