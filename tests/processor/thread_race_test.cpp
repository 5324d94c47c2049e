// The state that the audio thread and the message thread share, worked from two real threads
// at once. Run under ThreadSanitizer (scripts/test does) these fail on any plain access that
// races; in the normal build they check that what either side sees stays whole.

#include "support/ProcessorFixture.h"
#include "support/RigRoads.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 256;
constexpr auto racingTime = std::chrono::milliseconds (400);

// Runs audioBlock over and over on a thread of its own and messageCall on this one, both for
// racingTime and at least minimumBlocks audio blocks (a sanitizer slows the blocks down).
template <typename Audio, typename Message>
void race (Audio&& audioBlock, Message&& messageCall)
{
    constexpr int minimumBlocks = 64;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        while (! stop.load())
        {
            audioBlock();
            ++blocks;
        }
    });
    const auto end = std::chrono::steady_clock::now() + racingTime;
    while (std::chrono::steady_clock::now() < end || blocks.load() < minimumBlocks)
        messageCall();
    stop.store (true);
    audio.join();
}

class ThreadRace : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->setPlayConfigDetails (2, 2, rate, blockLength);
        processor->prepareToPlay (rate, blockLength);
    }

    void TearDown() override
    {
        processor->releaseResources();
        ProcessorFixture::TearDown();
    }

    void playGuitar()
    {
        rigRoads::fillGuitar (block, t);
        processor->processBlock (block, midi);
    }

    juce::AudioBuffer<float> block { 2, blockLength };
    juce::MidiBuffer midi;
    int64_t t = 0;
};
} // namespace

// The audio thread arms, captures and finishes captures while the message thread presses
// Learn, cancels and clears, and the analysis thread takes finished captures: each move is a
// compare-and-swap from a state its thread may own. Whatever the interleaving, the machine
// then settles to idle and learns again.
TEST_F (ThreadRace, LearnStateMovesFromEveryThreadLeaveAWorkingMachine)
{
    std::mt19937 random (3);
    race ([this] { playGuitar(); },
          [&]
          {
              switch (random() % 4)
              {
                  case 0: processor->toggleLearn(); break;
                  case 1: processor->cancelLearning(); break;
                  case 2: processor->clearCalibration(); break;
                  default: break;
              }
              const int state = processor->learnState.load();
              ASSERT_TRUE (state >= 0 && state <= 5) << state;
              std::this_thread::sleep_for (std::chrono::microseconds (random() % 500));
          });

    processor->clearCalibration();
    for (int b = 0; b < 2000 && processor->learnState.load() != 0; ++b)
    {
        playGuitar();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    ASSERT_EQ (processor->learnState.load(), 0);
    processor->toggleLearn();
    EXPECT_EQ (processor->learnState.load(), 1);
    playGuitar();
    EXPECT_EQ (processor->learnState.load(), 2) << "the next block starts a capture";
}

// The audio thread writes the tuner's input ring while the message thread copies its newest
// samples: every copy is one unbroken run of the input, oldest first.
TEST_F (ThreadRace, TunerRingCopiesAreUnbrokenRunsOfTheInput)
{
    // A ramp of exactly representable steps: consecutive input samples differ by one step.
    constexpr int period = 4096;
    constexpr float step = 1.0f / 16384.0f;
    int64_t n = 0;
    std::atomic<int64_t> written { 0 };
    const auto playRamp = [&]
    {
        for (int i = 0; i < blockLength; ++i, ++n)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, (float) (n % period) * step);
        processor->processBlock (block, midi);
        written.store (n);
    };

    constexpr int copyLength = 2048;
    std::vector<float> copy (copyLength);
    long copies = 0, broken = 0;
    race (playRamp, [&]
    {
        const int64_t before = written.load();
        if (before < copyLength)
            return;
        processor->readRingBuffer (copy.data(), copyLength);
        // A copy overtaken by the writer (this thread held up for most of a ring's length)
        // promises nothing.
        if (written.load() - before > HarmosineProcessor::inputRingSize - copyLength - blockLength)
            return;
        ++copies;
        for (int i = 1; i < copyLength; ++i)
        {
            const float expected = copy[size_t (i - 1)] + step;
            if (copy[size_t (i)] != (expected >= (float) period * step ? 0.0f : expected))
            {
                ++broken;
                break;
            }
        }
    });
    EXPECT_GT (copies, 0);
    EXPECT_EQ (broken, 0) << "of " << copies << " copies";
}
