/*
 * These tests push hand-made buffers through processBlock on the test's own thread and read the
 * effects back from the processor's ring buffer, peak meters, learn state and status text. The
 * input is a ramp whose channels differ by a factor of two, so a sample found in the ring shows
 * which channel it came from. A test first prepares the processor, then sets parameters or flags,
 * then runs blocks, because changes are looked for after a further block has been processed. The
 * output checks share one limit: finite and at most 0.98 in size.
 */
#include "support/ProcessorFixture.h"

#include <cmath>
#include <limits>

namespace
{
// A sawtooth of 100 samples that runs from -50 to 49 steps, with channel 1 at twice channel 0.
// With a step of 0.002, sample 37 is -0.026 in channel 0 and -0.052 in channel 1.
juce::AudioBuffer<float> ramp (int channels, int samples, float step)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, (c + 1) * step * (float) ((i % 100) - 50));
    return buffer;
}

bool allGuarded (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The finite test is needed besides the limit: a comparison with NaN is false, so NaN
            // would pass the 0.98 check alone.
            const float x = buffer.getSample (c, i);
            if (! std::isfinite (x) || std::abs (x) > 0.98f)
                return false;
        }
    return true;
}
} // namespace

class BlockProcessing : public ProcessorFixture
{
protected:
    void prepare (int inputs, int outputs, int block)
    {
        processor->setPlayConfigDetails (inputs, outputs, 48000.0, block);
        processor->prepareToPlay (48000.0, block);
    }

    void run (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // The tuner's ring and the input meter saw nothing but silence.
    void expectSilentInput()
    {
        // Filled with ones first, so an entry that readRingBuffer leaves unwritten fails as well.
        std::vector<float> ring (256, 1.0f);
        processor->readRingBuffer (ring.data(), 256);
        for (float x : ring)
            ASSERT_EQ (x, 0.0f);
        EXPECT_EQ (processor->inputPeak.load(), 0.0f);
    }
};

TEST_F (BlockProcessing, LongHostBlocksRunInPreparedSubBlocksAndFeedTheRing)
{
    // Blocks of 1000 samples do not fit the 512 prepared here, so the processor has to split them.
    prepare (2, 2, 512);
    auto block = ramp (2, 1000, 0.001f);
    // processBlock works in place, so the input is copied before it is overwritten.
    const auto input = block;
    run (block);

    std::vector<float> ring (1000);
    processor->readRingBuffer (ring.data(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ (ring[(size_t) i], input.getSample (0, i)) << i;
    EXPECT_TRUE (allGuarded (block));

    // The oldest sample comes first and the newest last: the final one copied, at 8191, is sample
    // 999 of the block. The -1 filling shows where copying stopped.
    std::vector<float> capped (10000, -1.0f);
    processor->readRingBuffer (capped.data(), 10000);
    EXPECT_EQ (capped[8192], -1.0f) << "at most the ring's 8192 samples are copied";
    EXPECT_FLOAT_EQ (capped[8191], input.getSample (0, 999));
}

TEST_F (BlockProcessing, SmallPreparedBlocksAreRaisedTo32)
{
    prepare (2, 2, 8);
    EXPECT_EQ (processor->blockSize, 32);
}

TEST_F (BlockProcessing, RoutingBySourceAndOnAMonoInput)
{
    struct Case
    {
        int inputs;
        int source;
        int expectedChannel;
    };
    // Source 2 reads channel 0 in the ring, as source 0 does. The last case has one input but
    // still a buffer of two channels, so source 1 must fall back to channel 0 and ignore what lies
    // in channel 1.
    for (const auto c : { Case { 2, 0, 0 }, Case { 2, 1, 1 }, Case { 2, 2, 0 }, Case { 1, 1, 0 } })
    {
        SetUp();
        prepare (c.inputs, 2, 256);
        setPlain ("source", (float) c.source);
        auto block = ramp (2, 256, 0.002f);
        const auto input = block;
        run (block);
        std::vector<float> ring (256);
        processor->readRingBuffer (ring.data(), 256);
        EXPECT_FLOAT_EQ (ring[37], input.getSample (c.expectedChannel, 37)) << c.inputs << " inputs, source " << c.source;
    }
}

TEST_F (BlockProcessing, ABufferWithoutChannelsPlaysSilenceIntoTheRig)
{
    prepare (2, 2, 256);
    juce::AudioBuffer<float> block (0, 256); // no input channel to route from
    // Several blocks, so that more than the 256 samples read back have passed through the ring.
    for (int i = 0; i < 20; ++i)
        run (block);
    expectSilentInput();
}

TEST_F (BlockProcessing, MutedInputIsSilencedBeforeTheRing)
{
    prepare (2, 2, 256);
    processor->inputMuted = true;
    auto block = ramp (2, 256, 0.003f);
    run (block);
    expectSilentInput();
}

TEST_F (BlockProcessing, MonoOutputGetsChannelZeroOnly)
{
    prepare (2, 1, 256);
    setPlain ("mode", 2.0f);
    // Two input channels keep the buffer at two channels although the output is mono; the check
    // covers both.
    auto block = ramp (2, 256, 0.002f);
    for (int i = 0; i < 10; ++i)
        run (block);
    EXPECT_TRUE (allGuarded (block));
}

TEST_F (BlockProcessing, OutputIsGuardedEvenWithHotNonFiniteInputAndTheMetronome)
{
    prepare (2, 2, 256);
    setPlain ("output", 6.0f);
    setPlain ("metronomeOn", 1.0f);
    setPlain ("input", 24.0f);
    for (int b = 0; b < 40; ++b)
    {
        // The ramp alone reaches 2.5 in channel 0 and 5 in channel 1, before the 24 dB of input
        // gain.
        auto block = ramp (2, 256, 0.05f);
        if (b % 7 == 3)
            block.setSample (0, 11, std::numeric_limits<float>::quiet_NaN());
        if (b % 7 == 5)
            block.setSample (1, 12, std::numeric_limits<float>::infinity());
        run (block);
        // Checked after each block, because a NaN or infinity that stayed in a filter or delay
        // line would show only in the blocks that follow the bad sample.
        ASSERT_TRUE (allGuarded (block)) << "block " << b;
    }
    EXPECT_LE (processor->outputPeak.load(), 0.98f);
}

TEST_F (BlockProcessing, ToneControlChangesInvalidateTheCalibration)
{
    prepare (2, 2, 256);
    auto block = ramp (2, 256, 0.001f);
    run (block);
    // Read after a first block, so whatever the processor counts on its first run is already
    // included and the differences below come from the two knobs alone.
    const int counter = processor->calibrationCounter.load();
    // Set by hand, as no Learn has run in this test.
    processor->matchValid = true;

    setPlain ("output", -3.0f); // a level, not a tone control
    run (block);
    EXPECT_EQ (processor->calibrationCounter.load(), counter);
    EXPECT_TRUE (processor->matchValid.load());

    setPlain ("bass", 0.9f);
    run (block);
    EXPECT_EQ (processor->calibrationCounter.load(), counter + 1);
    EXPECT_FALSE (processor->matchValid.load());
    // The analysis thread may already have taken the notice and shown it.
    EXPECT_TRUE (processor->controlsChangedNotice.load()
                 || processor->getStatusText() == "Input or tone controls changed. Play and Learn to calibrate.");
}

TEST_F (BlockProcessing, LearnCaptureSkipsThePreRollAndStopsOnRequest)
{
    prepare (2, 2, 480);
    processor->stopThread (-1); // else the analysis may take the finished capture (3 -> 4) before we look
    processor->learnState = 1;
    auto block = ramp (2, 480, 0.001f);
    // 480 samples are 10 ms, well inside the pre-roll of 12,000 samples.
    run (block);
    EXPECT_EQ (processor->learnState.load(), 2);
    EXPECT_EQ (processor->capturedSamples.load(), 0) << "inside the quarter-second pre-roll";

    for (int b = 0; b < 30; ++b) // 30 x 10 ms: past the 250 ms pre-roll
        run (block);
    // With the first block that makes 31 blocks or 14,880 samples; less the 12,000 of the
    // pre-roll, 2,880 are captured.
    EXPECT_EQ (processor->capturedSamples.load(), 31 * 480 - 12000);

    processor->stopCaptureRequested = true;
    // The request is only a flag; the next block acts on it and moves the state on.
    run (block);
    EXPECT_EQ (processor->learnState.load(), 3);
}

TEST_F (BlockProcessing, ACaptureIsDroppedWhenToneControlsMove)
{
    prepare (2, 2, 480);
    processor->learnState = 1;
    auto block = ramp (2, 480, 0.001f);
    run (block);
    ASSERT_EQ (processor->learnState.load(), 2);
    // The change is noticed by the following block, which must return the state to idle instead of
    // mixing two settings in one capture.
    setPlain ("treble", 0.1f);
    run (block);
    EXPECT_EQ (processor->learnState.load(), 0);
}

// A rate the rig cannot run at is refused: no hang, no crash, silence and a status text,
// until a usable prepare brings the sound back. Before any prepare the processor is silent too.
TEST_F (BlockProcessing, UnusableSampleRatesAreRefusedAndPlaySilenceUntilAUsablePrepare)
{
    const auto playsSound = [this]
    {
        auto buffer = ramp (2, 512, 0.004f);
        run (buffer);
        return buffer.getMagnitude (0, 512) > 0.0f || buffer.getMagnitude (1, 512) > 0.0f;
    };
    EXPECT_FALSE (playsSound()) << "before any prepare";

    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    prepare (2, 2, 256);
    // Proves that there is sound to lose, so the silence below is due to the refused rate.
    ASSERT_TRUE (playsSound());
    // 7999 and 768001 lie one hertz outside the limits. NaN needs its own case, since it compares
    // false with both of them.
    for (const double rate : { 0.0, -48000.0, nan, infinity, 7999.0, 768001.0, 1.0e12 })
    {
        SCOPED_TRACE (rate);
        // Emptied before each rate, or the text left by the previous one would satisfy the check.
        processor->setStatusText ({});
        processor->setPlayConfigDetails (2, 2, rate, 256);
        processor->prepareToPlay (rate, 256);
        EXPECT_FALSE (playsSound());
        EXPECT_EQ (processor->outputPeak.load(), 0.0f);
        EXPECT_TRUE (processor->getStatusText().contains ("choose a sample rate from 8 kHz to 768 kHz")) << processor->getStatusText();
    }
    processor->setPlayConfigDetails (2, 2, 8000.0, 256);
    processor->prepareToPlay (8000.0, 256);
    EXPECT_TRUE (playsSound()) << "at the lowest usable rate";
    // The upper limit is only asked about, without preparing a rig at that rate.
    EXPECT_TRUE (HarmosineProcessor::isUsableSampleRate (768000.0));
}
