/*
 * Tests the looper sample by sample on its own, then inside the processor. The fixture owns the
 * loop buffer and the atomics for state, command, length and position; the looper works on them,
 * so a test can set them directly and read them back. A posted command takes effect when the next
 * block is processed, and prepare has to come first because it sizes the buffer to 60 seconds. The
 * processor tests check where the loop sits in the signal path and that the output stays within
 * its limit.
 */
#include "support/ProcessorFixture.h"

#include "processor/Looper.h"

#include <cmath>

namespace
{
// Input layer k (0 is silence) at sample i: multiples of 1/1024, so sums of a few layers
// stay exact and any sample out of place shows.
float layer (int k, int channel, int i)
{
    if (k == 0)
        return 0.0f;
    // Sample 90 of layer 1 is (100 + 1) / 1024 on the left and the negative of that on the right,
    // so swapped channels show too. The period of 89 does not divide the loop lengths used here,
    // so a wrap at the wrong place changes the values.
    return (float) ((k * 100 + i % 89) * (channel == 0 ? 1 : -1)) / 1024.0f;
}

float layers (std::initializer_list<int> ks, int channel, int i)
{
    float sum = 0.0f;
    for (int k : ks)
        sum += layer (k, channel, i);
    return sum;
}
} // namespace

class LooperTest : public ::testing::Test
{
protected:
    // The looper is handed these members when it is constructed, so they have to be declared
    // before it.
    juce::AudioBuffer<float> loop;
    std::atomic<int> state { 0 }, command { 0 }, length { 0 }, position { 0 };
    Looper looper { loop, state, command, length, position };

    // Posts a command and lets the looper apply it without running any samples.
    void send (Looper::Command c)
    {
        // A block of no samples applies the command but leaves the position where the command put
        // it, so the state can be checked before sound moves it on.
        looper.post (c);
        juce::AudioBuffer<float> none (2, 0);
        looper.process (none, 0);
    }

    // Runs n samples of input layer k through the looper in odd-sized blocks; returns the output.
    juce::AudioBuffer<float> run (int k, int n, int blockSize = 333)
    {
        juce::AudioBuffer<float> out (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                out.setSample (c, i, layer (k, c, i));
        // Each block refers to a stretch of out instead of copying it, so the looper replaces the
        // input with its output in place. The last block is shorter when n is no multiple of the
        // size: 1000 samples make three blocks of 333 and one of 1.
        for (int offset = 0; offset < n; offset += blockSize)
        {
            const int count = std::min (blockSize, n - offset);
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, offset, count);
            looper.process (block, count);
        }
        return out;
    }

    // Every output sample from `from` on equals `expected` (channel, index relative to `from`).
    template <typename Expected>
    void expectOutput (const juce::AudioBuffer<float>& out, Expected expected, int from = 0, int to = -1)
    {
        // A negative end stands for the end of the buffer. The comparison below is exact, which
        // works because the layers add up without rounding.
        to = to < 0 ? out.getNumSamples() : to;
        for (int c = 0; c < 2; ++c)
            for (int i = from; i < to; ++i)
                ASSERT_EQ (out.getSample (c, i), expected (c, i - from)) << "channel " << c << ", sample " << i;
    }

    // A loop of n samples of layer 1, playing from its start.
    void recordLoop (int n)
    {
        // Expects an idle looper, where the first record starts a recording and the second closes
        // it. From any state with a loop the same command would overdub.
        send (Looper::record);
        run (1, n);
        send (Looper::record);
        ASSERT_EQ (state.load(), Looper::playing);
        ASSERT_EQ (length.load(), n);
    }
};

TEST_F (LooperTest, CommandsMoveTheStateAsTheTableSays)
{
    looper.prepare (100.0); // 6000 samples of capacity
    using L = Looper;
    struct Case
    {
        int from, command, to, length, position;
    };
    // Before each command: recording at position 40 (no length yet), a 100-sample loop at
    // position 40 otherwise, and an empty idle looper.
    const Case cases[] = {
        { L::idle, L::record, L::recording, 0, 0 },    { L::recording, L::record, L::playing, 40, 0 },
        { L::playing, L::record, L::overdubbing, 100, 40 }, { L::overdubbing, L::record, L::playing, 100, 40 },
        { L::stopped, L::record, L::overdubbing, 100, 0 },
        { L::idle, L::play, L::idle, 0, 0 },           { L::recording, L::play, L::playing, 40, 0 },
        { L::playing, L::play, L::playing, 100, 40 },  { L::overdubbing, L::play, L::playing, 100, 40 },
        { L::stopped, L::play, L::playing, 100, 0 },
        { L::idle, L::stop, L::idle, 0, 0 },           { L::recording, L::stop, L::stopped, 40, 0 },
        { L::playing, L::stop, L::stopped, 100, 0 },   { L::overdubbing, L::stop, L::stopped, 100, 0 },
        { L::stopped, L::stop, L::stopped, 100, 0 },
        { L::idle, L::clear, L::idle, 0, 0 },          { L::recording, L::clear, L::idle, 0, 0 },
        { L::playing, L::clear, L::idle, 0, 0 },       { L::overdubbing, L::clear, L::idle, 0, 0 },
        { L::stopped, L::clear, L::idle, 0, 0 },
        { L::playing, L::none, L::playing, 100, 40 },  { L::recording, 9, L::recording, 0, 40 },
    };
    for (const auto& c : cases)
    {
        // Writing the atomics directly puts the looper in each state without playing up to it. A
        // stopped row also starts at 40, so its expected 0 shows that play, record and stop all
        // return to the start of the loop.
        state = c.from;
        length = c.from == L::idle || c.from == L::recording ? 0 : 100;
        position = c.from == L::idle ? 0 : 40;
        send ((Looper::Command) c.command);
        EXPECT_EQ (state.load(), c.to) << "command " << c.command << " from state " << c.from;
        EXPECT_EQ (length.load(), c.length) << "command " << c.command << " from state " << c.from;
        EXPECT_EQ (position.load(), c.position) << "command " << c.command << " from state " << c.from;
        // Holds for the unknown command 9 as well: it changes nothing, but it does not stay
        // posted.
        EXPECT_EQ (command.load(), 0) << "the command is taken";
    }

    // Closing a recording at once never yields an empty loop.
    for (const auto close : { L::record, L::stop })
    {
        // send runs no samples, so the recording is closed at position 0. The length still becomes
        // 1, not 0.
        send (L::clear);
        send (L::record);
        send (close);
        EXPECT_EQ (length.load(), 1);
    }
}

TEST_F (LooperTest, ALoopClosedAfter48000SamplesPlaysFromItsStart)
{
    looper.prepare (48000.0);
    send (Looper::record);
    const auto recorded = run (1, 48000, 512);
    expectOutput (recorded, [] (int c, int i) { return layer (1, c, i); }); // the live signal passes unchanged
    send (Looper::record);
    EXPECT_EQ (state.load(), Looper::playing);
    EXPECT_EQ (length.load(), 48000);
    EXPECT_EQ (position.load(), 0);

    const auto played = run (2, 1000);
    expectOutput (played, [] (int c, int i) { return layers ({ 1, 2 }, c, i); });
    EXPECT_EQ (position.load(), 1000);
}

TEST_F (LooperTest, OnlyTheLastCommandPostedWithinABlockCounts)
{
    looper.prepare (100.0);
    // There is room for one command, and a later post replaces the earlier one. If both ran,
    // record and then stop would leave a stopped loop of one sample instead of the idle state.
    looper.post (Looper::record);
    looper.post (Looper::stop);
    run (1, 100);
    EXPECT_EQ (state.load(), Looper::idle) << "stop from idle, the record before it is gone";

    looper.post (Looper::stop);
    looper.post (Looper::record);
    run (1, 100);
    EXPECT_EQ (state.load(), Looper::recording);
    EXPECT_EQ (position.load(), 100);
}

TEST_F (LooperTest, ARecordingEndsItselfAtCapacityAndPlaysTheWholeBuffer)
{
    looper.prepare (48000.0);
    const int capacity = loop.getNumSamples();
    ASSERT_EQ (capacity, 60 * 48000);
    send (Looper::record);
    // 700-sample blocks: the buffer fills 200 samples into the last block.
    const auto out = run (1, capacity + 500, 700);
    // The 2,880,000 samples of capacity end 200 samples into a block. The other 500 samples of
    // that block already belong to playback, which is why the position is 500.
    EXPECT_EQ (state.load(), Looper::playing);
    EXPECT_EQ (length.load(), capacity);
    EXPECT_EQ (position.load(), 500);
    expectOutput (out, [capacity] (int c, int i) { return layer (1, c, capacity - 200 + i); }, capacity - 200, capacity);
    // The very next sample already plays the loop from its start under the live signal.
    expectOutput (out, [capacity] (int c, int i) { return layer (1, c, capacity + i) + layer (1, c, i); }, capacity);
}

TEST_F (LooperTest, EachOverdubAddsALayerAndPlaysTheLoopBeforeIt)
{
    looper.prepare (100.0);
    recordLoop (1000);
    send (Looper::record);
    ASSERT_EQ (state.load(), Looper::overdubbing);

    // Each run covers the loop exactly once, so the next one starts at its beginning again. Layer
    // 2 is heard once while it is recorded, as live signal, and comes from the loop only on the
    // next pass.
    expectOutput (run (2, 1000), [] (int c, int i) { return layers ({ 1, 2 }, c, i); });
    expectOutput (run (3, 1000), [] (int c, int i) { return layers ({ 1, 2, 3 }, c, i); });
    send (Looper::record);
    EXPECT_EQ (state.load(), Looper::playing);
    expectOutput (run (0, 2000), [] (int c, int i) { return layers ({ 1, 2, 3 }, c, i % 1000); });
}

TEST_F (LooperTest, StopRestartsFromTheStartAndKeepsAnOverdubbedLayer)
{
    looper.prepare (100.0);
    recordLoop (1000);
    run (0, 300);
    send (Looper::stop);
    EXPECT_EQ (position.load(), 0);
    expectOutput (run (2, 200), [] (int c, int i) { return layer (2, c, i); }); // stopped: neither plays nor records
    send (Looper::play);
    // Layer 1 alone comes back, which shows that the 200 samples of layer 2 sent while stopped
    // were not written.
    expectOutput (run (0, 100), [] (int c, int i) { return layer (1, c, i); });

    send (Looper::stop);
    send (Looper::record); // a stopped loop continues into an overdub from its start
    EXPECT_EQ (state.load(), Looper::overdubbing);
    // Covers only half of the loop, so the second half must come back as layer 1 alone.
    run (2, 500);
    send (Looper::stop);
    send (Looper::play);
    const auto out = run (0, 1000);
    expectOutput (out, [] (int c, int i) { return layers ({ 1, 2 }, c, i); }, 0, 500);
    expectOutput (out, [] (int c, int i) { return layer (1, c, 500 + i); }, 500);
}

TEST_F (LooperTest, ClearForgetsTheLoopAndANewRecordingSetsItsOwnLength)
{
    looper.prepare (100.0);
    send (Looper::record);
    run (1, 700);
    // Clears an open recording, so no length was ever set. The later loop of 200 samples is
    // shorter than these 700, and repeating after 200 shows that nothing of the old recording is
    // left.
    send (Looper::clear);
    EXPECT_EQ (state.load(), Looper::idle);
    EXPECT_EQ (length.load(), 0);
    send (Looper::play);
    EXPECT_EQ (state.load(), Looper::idle);
    expectOutput (run (2, 300), [] (int c, int i) { return layer (2, c, i); });

    send (Looper::record);
    run (3, 200);
    send (Looper::play);
    EXPECT_EQ (length.load(), 200);
    expectOutput (run (0, 400), [] (int c, int i) { return layer (3, c, i % 200); });
}

TEST_F (LooperTest, APrepareAtAnotherRateForgetsTheLoop)
{
    // Both directions are needed, as the buffer grows from 2,646,000 to 5,760,000 samples in one
    // pass and shrinks in the other.
    for (const auto& [from, to] : { std::pair { 44100.0, 96000.0 }, std::pair { 96000.0, 44100.0 } })
    {
        looper.prepare (from);
        recordLoop ((int) from);
        run (0, 1234);
        // Left pending on purpose: if prepare did not drop it, the next block would start a
        // recording at the new rate.
        looper.post (Looper::record);
        looper.prepare (to);
        EXPECT_EQ (loop.getNumSamples(), (int) (to * 60.0));
        EXPECT_EQ (state.load(), Looper::idle);
        EXPECT_EQ (length.load(), 0);
        EXPECT_EQ (position.load(), 0);
        EXPECT_EQ (command.load(), Looper::none);
        send (Looper::play);
        EXPECT_EQ (state.load(), Looper::idle);
    }
}

TEST_F (LooperTest, PublishedValuesThatDoNotFitTheBufferAreNeverFollowedPastIt)
{
    looper.prepare (100.0);
    const int capacity = loop.getNumSamples();
    struct Case
    {
        int state, length, position;
    };
    // In order: a length and position past the buffer, a position past the loop's own length, a
    // recording already beyond the end, a stopped loop without length, and a state value that does
    // not exist.
    for (const auto c : { Case { Looper::playing, capacity * 2, capacity + 10 }, Case { Looper::overdubbing, 50, 80 },
                          Case { Looper::recording, 0, capacity + 3 }, Case { Looper::stopped, 0, 0 }, Case { 7, 10, 5 } })
    {
        state = c.state;
        length = c.length;
        position = c.position;
        run (1, 700);
        EXPECT_LE (length.load(), capacity) << "state " << c.state;
        // A recording may move up to the capacity, any other state only within the loop's length.
        // The lower bound of 1 below still allows position 0 when the length is 0.
        const int end = state.load() == Looper::recording ? capacity : length.load();
        EXPECT_LT (position.load(), std::max (end, 1)) << "state " << c.state;
        EXPECT_GE (state.load(), Looper::idle);
        EXPECT_LE (state.load(), Looper::stopped);
    }
}

//==============================================================================
// In the processor: the loop holds the finished rig sound without the clicks, and the
// output guard holds however many layers pile up.
class ProcessorLooper : public ProcessorFixture
{
protected:
    // Runs blocks of a hot sawtooth (or silence) and returns the largest output sample.
    float run (int blocks, bool signal)
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            // The sawtooth runs from -0.5 to 0.48 and starts again with each block, the same on
            // both channels.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, signal ? 0.02f * (float) ((i % 50) - 25) : 0.0f);
            processor->processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                {
                    const float x = block.getSample (c, i);
                    // Checked separately because std::max would keep the old peak when x is NaN,
                    // and the result would look normal.
                    EXPECT_TRUE (std::isfinite (x));
                    peak = std::max (peak, std::abs (x));
                }
        }
        return peak;
    }
};

TEST_F (ProcessorLooper, CommandsPostedBeforePrepareStayPostedAndNothingChanges)
{
    processor->postLooperCommand (Looper::record);
    juce::AudioBuffer<float> block (2, 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            block.setSample (c, i, layer (1, c, i));
    // Called directly, without prepareToPlay. The command must stay posted and the block must pass
    // through unchanged.
    processor->processLooper (block, 256);
    EXPECT_EQ (processor->looperCommand.load(), Looper::record);
    EXPECT_EQ (processor->looperState.load(), Looper::idle);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (block.getSample (c, i), layer (1, c, i));
}

TEST_F (ProcessorLooper, LoopsTheRigBeforeTheMetronomeWithinTheOutputGuard)
{
    processor->setPlayConfigDetails (2, 2, 48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor->looperBuffer.getNumSamples(), 60 * 48000);
    // An amp that is silent for silence: the default tone's full-rig capture is not quite.
    setPlain ("amp", 1.0f);

    setPlain ("metronomeOn", 1.0f);
    processor->postLooperCommand (Looper::record);
    ASSERT_GT (run (100, false), 0.05f) << "the clicks sound while the loop records";
    // Takes effect at the start of the next block, after exactly 100 blocks of recording, which
    // gives the length of 100 * 256. The metronome is off before that block, so a click heard
    // there could only come from the loop.
    processor->postLooperCommand (Looper::record);
    setPlain ("metronomeOn", 0.0f);
    EXPECT_LT (run (100, false), 1e-3f) << "the loop holds the rig's silence, not the clicks";
    EXPECT_EQ (processor->looperState.load(), Looper::playing);
    EXPECT_EQ (processor->looperLength.load(), 100 * 256);

    setPlain ("input", 24.0f);
    setPlain ("output", 6.0f);
    // The silent playback went round the loop once, so the overdub starts at its beginning. 300
    // blocks over a loop of 100 make three passes, each adding another layer.
    processor->postLooperCommand (Looper::record);
    EXPECT_LE (run (300, true), 0.98f) << "three hot layers over the loop";
    EXPECT_EQ (processor->looperState.load(), Looper::overdubbing);
    processor->postLooperCommand (Looper::play);
    // With the input muted, what is still heard comes from the loop. The lower limit shows that
    // the layers were kept, the upper one that their sum is still held down on playback.
    processor->inputMuted = true;
    const float played = run (100, false);
    EXPECT_GT (played, 0.5f) << "the layers play back";
    EXPECT_LE (played, 0.98f);
}
