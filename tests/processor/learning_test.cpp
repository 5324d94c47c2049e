/*
 * These tests act as both the player and the audio device: they press Learn, feed a guitar
 * performance through processBlock and wait for the processor's own analysis thread to publish or
 * drop a result. The fixture's play drives the audio side, waitUntil polls the other thread, and
 * the outcome is read from atomics, the published table and the status text. The learn state goes
 * from 0 (idle) through 1 (armed), 2 (capturing) and 3 (captured) to 4 (analysing) and back to 0.
 * Most steps need at least one block after a command, since the audio path acts on requests only
 * when it runs. The tests at the end call LivePreview and nextCaptureStability directly, without a
 * processor.
 */
#include "support/ProcessorFixture.h"

#include "engine/analysis/ProfileAnalyser.h"
#include "library/ReleaseCatalog.h"
#include "processor/Learning.h"
#include "tools/tone_render/ReferencePerformance.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 512;

// The tests compare these texts in full, so a changed word in the processor's messages has to be
// changed here too.
const char* const listening = "Listening. Play low, middle and high notes; click Learn again to match.";
const char* const cancelled = "Learning cancelled. Play and Learn again.";
const char* const cleared = "Session calibration cleared. Play and Learn again.";
const char* const matched = "Matched. This performance is cached for every tone this session.";
const char* const matchedCached = "Matched using this session's cached performance.";
const char* const applyingCached = "Applying your cached performance to this tone...";
const char* const tooQuiet = "Not enough guitar signal. Check your input and Learn again.";
const char* const clipped = "Input clipped while learning. Lower interface gain and Learn again.";
const char* const calibrate = "Input or tone controls changed. Play and Learn to calibrate.";
const char* const relearn = "Tone controls changed. Relearn if you want this calibration updated.";

// The plain guitar that the content tools play, as a player's interface would deliver it.
const juce::AudioBuffer<float>& performance()
{
    // Rendered on first use and then shared by all tests in the program; a test that needs another
    // level takes a copy through scaled.
    static const auto buffer = makeReferencePerformance (rate, PerformanceStyle {});
    return buffer;
}

juce::AudioBuffer<float> silence()
{
    // One block is enough for any length, because play loops its source.
    juce::AudioBuffer<float> buffer (2, blockLength);
    buffer.clear();
    return buffer;
}

juce::AudioBuffer<float> scaled (const juce::AudioBuffer<float>& source, float gain)
{
    juce::AudioBuffer<float> copy (source);
    copy.applyGain (gain);
    return copy;
}

// Searches upwards from the tone and wraps at the end of the table. It never tests the starting
// tone itself, but returns it when no other tone is listed.
int nextListedTone (int after)
{
    for (int k = 1; k < toneCount; ++k)
        if (const int tone = (after + k) % toneCount; isListedTone (tone))
            return tone;
    return after;
}

class Learning : public ProcessorFixture
{
protected:
    // Prepares at the rate and block length that play assumes; with other values its seconds would
    // no longer match the processor's.
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        processor->setPlayConfigDetails (2, 2, rate, blockLength);
        processor->prepareToPlay (rate, blockLength);
    }

    // Plays `seconds` of the source (looped) through processBlock, as the device would.
    void play (const juce::AudioBuffer<float>& source, double seconds)
    {
        juce::AudioBuffer<float> block (2, blockLength);
        juce::MidiBuffer midi;
        // Rounded up to whole blocks: 0.01 s is 0.94 of a block and becomes one, 1 s is 93.75 and
        // becomes 94. Even a length of zero plays one block.
        const int blocks = std::max (1, (int) std::ceil (seconds * rate / blockLength));
        // Nothing waits between blocks, so seconds of audio pass much faster than real time while
        // the analysis thread runs at its own pace.
        for (int b = 0; b < blocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockLength; ++i)
                    block.setSample (channel, i,
                                     source.getSample (std::min (channel, source.getNumChannels() - 1),
                                                       (int) ((position + i) % source.getNumSamples())));
            // The position carries on between calls, so two calls in a row continue the
            // performance instead of starting it again with a jump.
            position += blockLength;
            processor->processBlock (block, midi);
        }
    }

    // Waits for the analysis thread; every status text on the way is noted.
    bool waitUntil (const std::function<bool()>& done, double seconds = 60.0)
    {
        // The limit turns a hung analysis into a failed test; it is not a speed that the analysis
        // has to reach.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
        while (! done())
        {
            // The text is sampled about every half millisecond, so "seen" can miss one that is
            // replaced sooner.
            seen.insert (processor->getStatusText());
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
        // The text that stands when the condition comes true is noted too, or a wait that ends at
        // once would record nothing.
        seen.insert (processor->getStatusText());
        return true;
    }

    // This also returns at once when an analysis has been requested but not begun, so it proves an
    // end only after something has moved the state away from 0.
    bool waitForIdle() { return waitUntil ([this] { return processor->learnState.load() == 0; }); }

    // Learn, play, Learn again, and wait for the outcome.
    void learn (const juce::AudioBuffer<float>& source, double seconds)
    {
        processor->toggleLearn();
        play (source, seconds);
        processor->toggleLearn();
        // One silent block lets processBlock act on the second press; without it the capture would
        // stay open and the wait below would run to its limit.
        play (silence(), 0.01);
        // A failed assertion here leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE (waitForIdle());
    }

    // A few blocks and two analysis passes, so that a pending notice would have been shown.
    void settle()
    {
        play (silence(), 0.05);
        std::this_thread::sleep_for (std::chrono::milliseconds (80));
    }

    // Each gain is loaded on its own, so the copy is one consistent table only while the analysis
    // thread is not publishing.
    MatchEqTable publishedTable() const
    {
        MatchEqTable table;
        for (int r = 0; r < MatchEqTable::rowCount; ++r)
            for (int b = 0; b < matchBandCount; ++b)
                table.gainsDb[r][b] = processor->matchTable[r][b].load();
        return table;
    }

    // SetUp resets neither of these two, so they last across the cases of a test that rebuilds its
    // processor in a loop.
    int64_t position = 0;
    std::set<juce::String> seen;
};

// NaN counts as not zero, since it compares unequal to everything.
bool allZero (const MatchEqTable& table)
{
    for (const auto& row : table.gainsDb)
        for (float gain : row)
            if (gain != 0.0f)
                return false;
    return true;
}

float largestGain (const MatchEqTable& table)
{
    float largest = 0.0f;
    // One gain that is not finite makes the result infinite, and it stays so because no later
    // maximum can lower it. Callers can therefore test the whole table with a single isfinite.
    for (const auto& row : table.gainsDb)
        for (float gain : row)
            largest = std::isfinite (gain) ? std::max (largest, std::abs (gain)) : INFINITY;
    return largest;
}
} // namespace

// One session: learn from the audio path, re-design on a match-style change, re-apply the
// cached performance to another tone, and cancel a re-apply.
TEST_F (Learning, APerformanceIsLearnedFromTheAudioPathAndReappliedToOtherTones)
{
    processor->toggleLearn();
    // Pressing Learn only arms; the state becomes 2 when audio arrives.
    EXPECT_EQ (processor->learnState.load(), 1);
    EXPECT_EQ (processor->getStatusText(), listening);
    play (performance(), 20.0);
    EXPECT_EQ (processor->learnState.load(), 2);
    EXPECT_GT (processor->captureStability.load(), 0.0f) << "the preview follows the capture";
    EXPECT_EQ (processor->getLiveCurve().name, "Live input");
    processor->toggleLearn();
    play (silence(), 0.01);
    ASSERT_TRUE (waitForIdle());

    EXPECT_EQ (processor->getStatusText(), matched);
    EXPECT_TRUE (processor->matchValid.load());
    EXPECT_TRUE (processor->levelsValid.load());
    EXPECT_TRUE (processor->cachedPerformanceAvailable.load());
    EXPECT_EQ (processor->learnProgress.load(), 1.0f);
    EXPECT_EQ (processor->getLiveCurve().name, "Your guitar");
    // Kept for comparison with the table that the other match style produces below.
    const auto learned = publishedTable();
    EXPECT_TRUE (std::isfinite (largestGain (learned)));
    EXPECT_GT (largestGain (learned), 1.0f) << "the guitar differs from the reference";
    const int style = processor->getParameterValue ("matchStyle") > 0.5f ? 1 : 0;
    EXPECT_EQ (processor->lastMatchStyle.load(), style);

    // The other match style: the stored curves are matched again, without a capture or a text.
    setPlain ("matchStyle", style == 1 ? 0.0f : 1.0f);
    // The state is still 0 when the parameter changes, so waiting for idle alone would return
    // before the new design had begun. The style must have changed as well.
    ASSERT_TRUE (waitUntil ([&] { return processor->lastMatchStyle.load() != style && processor->learnState.load() == 0; }));
    EXPECT_EQ (processor->getStatusText(), matched);
    EXPECT_TRUE (processor->matchValid.load());
    EXPECT_TRUE (processor->levelsValid.load());
    EXPECT_GT (largestGain (publishedTable()), 0.1f);
    float change = 0.0f;
    // Row 0 is enough to show a new design: one band that moves by more than 0.1 makes the test
    // pass.
    for (int b = 0; b < matchBandCount; ++b)
        change = std::max (change, std::abs (publishedTable().gainsDb[0][b] - learned.gainsDb[0][b]));
    EXPECT_GT (change, 0.1f) << "the table is designed again";

    // Another tone: the cached performance is rendered through its rig.
    const int second = nextListedTone (processor->currentTone.load());
    processor->selectTone (second);
    // Cuts off the tone's name but keeps " selected." itself, so the check does not depend on
    // which tone comes next in the table.
    EXPECT_EQ (processor->getStatusText().fromFirstOccurrenceOf (" selected.", true, false),
               " selected. Reusing this session's performance...");
    EXPECT_FALSE (processor->matchValid.load());
    // Texts from the first Learn are dropped, so the "applying" text found later must belong to
    // this tone.
    seen.clear();
    play (silence(), 0.01);
    // Waits for the final text first, because the state may still be 0 from before the re-apply.
    // The wait for idle then covers what is left of the work.
    ASSERT_TRUE (waitUntil ([&] { return processor->getStatusText() == matchedCached; }));
    ASSERT_TRUE (waitForIdle());
    EXPECT_TRUE (seen.count (applyingCached) == 1);
    EXPECT_TRUE (processor->matchValid.load());
    EXPECT_TRUE (processor->levelsValid.load());
    EXPECT_EQ (processor->currentTone.load(), second);
    // Selecting a tone writes parameters, which could look like a player's turn of a knob; the
    // pause gives a wrong notice time to replace the text.
    settle();
    EXPECT_EQ (processor->getStatusText(), matchedCached) << "the selection's own writes raise no notice";

    // A re-apply that is cancelled publishes nothing; the performance stays cached.
    processor->selectTone (nextListedTone (second));
    play (silence(), 0.01);
    // The cancel comes right after the single block that follows the selection, so the re-apply
    // has had little time to run.
    processor->cancelLearning();
    ASSERT_TRUE (waitForIdle());
    settle();
    EXPECT_EQ (processor->getStatusText(), cancelled);
    EXPECT_FALSE (processor->matchValid.load());
    EXPECT_TRUE (processor->cachedPerformanceAvailable.load());
}

TEST_F (Learning, FailedCancelledAndDroppedLearnsPublishNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* status;
    };
    // The functions hold the fixture and not the processor, so each one uses the processor that
    // exists when it runs, after the rebuild in the loop.
    const Case cases[] = {
        { "silence", [this] { learn (silence(), 3.0); }, tooQuiet },
        { "a clipped capture", [this] { learn (scaled (performance(), 4.0f), 3.0); }, clipped },
        { "a knob turned while capturing",
          [this]
          {
              // One second is long enough to pass the quarter-second pre-roll, so the knob moves
              // during a real capture.
              processor->toggleLearn();
              play (performance(), 1.0);
              setPlain ("treble", 0.861f);
              play (performance(), 0.2);
              EXPECT_EQ (processor->learnState.load(), 0) << "the capture is dropped at once";
          },
          calibrate },
        { "cancel while idle", [this] { processor->cancelLearning(); }, cancelled },
        { "cancel while armed, with no audio",
          [this]
          {
              processor->toggleLearn();
              processor->cancelLearning();
              // No block has run since the press, so the cancel itself must return the state to
              // idle.
              EXPECT_EQ (processor->learnState.load(), 0);
          },
          cancelled },
        { "cancel while capturing",
          [this]
          {
              processor->toggleLearn();
              play (performance(), 1.0);
              processor->cancelLearning();
              // Two blocks, so that the audio path can take the cancel and leave the capture.
              play (performance(), 0.02);
              EXPECT_EQ (processor->learnState.load(), 0);
          },
          cancelled },
        { "cancel while analysing",
          [this]
          {
              processor->toggleLearn();
              play (performance(), 4.0);
              processor->toggleLearn();
              // Closes the capture first, so the cancel meets a finished recording on its way
              // through the analysis and not an open one.
              play (silence(), 0.01);
              processor->cancelLearning();
              ASSERT_TRUE (waitForIdle());
          },
          cancelled },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The framework has already called SetUp once, so each case tears that processor down
        // before it builds its own. The last one is left for the framework's TearDown.
        TearDown();
        SetUp();
        c.run();
        ASSERT_TRUE (waitForIdle());
        // A late notice or a late result would appear in this pause and fail one of the checks
        // below.
        settle();
        EXPECT_EQ (processor->getStatusText(), c.status);
        EXPECT_FALSE (processor->matchValid.load());
        // Unlike the cancelled re-apply in the test above, these cases never had a finished
        // performance, so none may be offered for other tones.
        EXPECT_FALSE (processor->cachedPerformanceAvailable.load());
        EXPECT_EQ (processor->learnProgress.load(), 0.0f);
        EXPECT_TRUE (allZero (publishedTable()));
    }
}

TEST_F (Learning, AClearDuringAnAnalysisPublishesNothingAndANewCaptureSurvivesIt)
{
    processor->toggleLearn();
    play (performance(), 6.0);
    processor->toggleLearn();
    play (silence(), 0.01);
    // State 4 means the analysis has taken the capture, so the clear arrives while it is at work.
    ASSERT_TRUE (waitUntil ([&] { return processor->learnState.load() == 4; }));
    processor->clearCalibration();
    EXPECT_EQ (processor->getStatusText(), cleared);

    // Learn pressed again at once: refused while the dropped analysis still runs, or taken if
    // it has ended; either way the capture must not be lost when that analysis ends.
    processor->toggleLearn();
    // The state is read straight after each press, so the polling ends with the press that arms.
    // One press more would be taken as the end of the new capture.
    if (processor->getStatusText() != listening)
        ASSERT_TRUE (waitUntil ([&] { processor->toggleLearn(); return processor->learnState.load() == 1; }));
    EXPECT_TRUE (allZero (publishedTable()));
    EXPECT_FALSE (processor->matchValid.load());
    EXPECT_FALSE (processor->levelsValid.load());
    EXPECT_EQ (processor->getStatusText(), listening);
    // Holds for the texts that the waits sampled: the dropped analysis never reported success.
    EXPECT_TRUE (seen.count (matched) == 0);

    play (performance(), 1.0);
    // Gives the dropped analysis time to end while the new capture is open; if its ending reset
    // the shared state, the checks after the next audio would show it.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    play (performance(), 0.5);
    EXPECT_EQ (processor->learnState.load(), 2) << "the new capture runs on";
    // The first second alone gives 94 x 512 - 12,000 = 36,128 samples. Only with the 47 blocks
    // played after the pause does the count reach 60,192 and pass 48,000, so the capture must have
    // run through without a restart.
    EXPECT_GT (processor->capturedSamples.load(), (int) rate);
}

TEST_F (Learning, OnlyThePlayersOwnChangesRaiseTheNotice)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        const char* status; // nullptr: the command's own text stays
    };
    const Case cases[] = {
        { "a tone selected", [this] { processor->selectTone (nextListedTone (processor->currentTone.load())); }, nullptr },
        { "a knob turned in song mode", [this] { setPlain ("bass", 0.137f); }, calibrate },
        { "an amp model chosen in amp studio",
          [this]
          {
              // The switch of mode settles first, so that only the choice of the model is left to
              // raise a notice.
              processor->setAmpMode (true);
              settle();
              processor->selectAmpModel (7);
          },
          nullptr },
        { "a knob turned in amp studio",
          [this]
          {
              processor->setAmpMode (true);
              settle();
              processor->selectAmpModel (7);
              settle();
              setPlain ("bass", 0.137f);
          },
          "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        // Anything that the fresh processor still has to report is shown before the change, not
        // after it.
        settle();
        c.change();
        // Taken right after the command, before the pause in which a notice could replace it; a
        // case with a null status must still show this same text at the end.
        const auto text = processor->getStatusText();
        settle();
        EXPECT_EQ (processor->getStatusText(), c.status != nullptr ? juce::String (c.status) : text);
    }
}

TEST (LivePreview, PreviewsEveryQuarterSecondFromTheFirstFrameAndEqualAFullAnalysis)
{
    juce::AudioBuffer<float> capture (2, (int) (8 * rate));
    for (int i = 0; i < capture.getNumSamples(); ++i)
    {
        // The loud part starts after three seconds, 20 dB above the rest. Frames that passed the
        // gate in early previews may have to be judged again, which a preview that only adds new
        // frames would get wrong.
        const float loud = i > 3 * rate ? 0.5f : 0.05f; // the gate moves when the loud part arrives
        capture.setSample (0, i, loud * (float) std::sin (0.05 * i + 0.001 * i * std::sin (0.0001 * i)));
        // The second channel is close to the first but not a plain copy, so the rows have
        // something to differ by.
        capture.setSample (1, i, 0.7f * capture.getSample (0, i) + 0.01f * (float) std::sin (0.31 * i));
    }

    // At a low rate the quarter-second step is short, and the first frame decides.
    LivePreview slow;
    // A quarter of a second is about 5,512 samples here, fewer than the 8,192 of the first frame,
    // so the frame sets the earliest preview.
    slow.prepare (22050.0);
    EXPECT_FALSE (slow.isDue (8191)) << "a capture of 8191 samples is never previewed";
    EXPECT_TRUE (slow.isDue (8192));

    LivePreview preview;
    preview.prepare (rate);
    int previews = 0;
    // The count grows by one block at a time, as it does during a capture, and the preview object
    // keeps its state between calls.
    for (int count = 512; count <= capture.getNumSamples(); count += 512)
    {
        if (! preview.isDue (count))
            continue;
        ++previews;
        const auto curve = preview.analyse (capture, count);
        // A full analysis from the first sample is the yardstick. The rows are compared for exact
        // equality, so the stepwise way may not differ even by rounding.
        const auto full = analyseProfileCurve (capture, rate, count, "Live input");
        ASSERT_EQ (curve.valid, full.valid) << count;
        EXPECT_EQ (curve.name, "Live input");
        EXPECT_EQ (curve.framesUsed, full.framesUsed) << count;
        for (int r = 0; r < ProfileCurve::rowCount; ++r)
            ASSERT_EQ (curve.row (r), full.row (r)) << "row " << r << " at " << count;
    }
    // Every quarter-second (12,000 samples, more than 4,096), seen at 512-sample steps.
    EXPECT_EQ (previews, capture.getNumSamples() / 12288);

    // A count below the last preview is a new capture, previewed from its start.
    EXPECT_TRUE (preview.isDue (13000));
    // The last preview was at 380,928 samples. Frames kept from it would raise the number used
    // above that of a fresh analysis of 13,000.
    const auto restarted = preview.analyse (capture, 13000);
    EXPECT_EQ (restarted.framesUsed, analyseProfileCurve (capture, rate, 13000, "x").framesUsed);
}

TEST (LivePreview, StabilityGrowsWithASteadyCaptureOfSeveralSeconds)
{
    ProfileCurve steady;
    for (int i = 0; i < profileBandCount; ++i)
        steady.linked[(size_t) i] = -0.5f * (float) i; // bands 80 and up lie 40 dB or more down
    ProfileCurve moved = steady;
    // Adds 0.9 dB to the even bands and takes 0.9 dB from the odd ones, so the curve differs by
    // 0.9 dB RMS without a shift of its level. The band's index comes from the address of the
    // value.
    for (auto& v : moved.linked)
        v += 0.9f * ((&v - moved.linked.data()) % 2 == 0 ? 1.0f : -1.0f);

    struct Case
    {
        // A reference, so the curves have to outlive the table of cases; both are locals declared
        // above it.
        const ProfileCurve& previous;
        int samples;
        float stability, expected;
    };
    // The expected values fit a step of 0.4 of the way from the old stability to a target. From
    // 0.5 towards 1 that gives 0.5 + 0.4 x 0.5 = 0.7, and from 1 down to the 0.5 of the moved
    // curve 1 - 0.4 x 0.5 = 0.8.
    const Case cases[] = {
        { steady, (int) (6 * rate), 0.0f, 0.4f },        // unchanged over six seconds: the full step
        { steady, (int) (12 * rate), 0.5f, 0.7f },       // time counts up to six seconds only
        { steady, (int) (3 * rate), 0.0f, 0.2f },        // half the time, half the step
        { moved, (int) (6 * rate), 0.0f, 0.2f },         // 0.9 dB RMS apart: (1.5 - 0.9) / 1.2
        { moved, (int) (6 * rate), 1.0f, 0.8f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (nextCaptureStability (steady, c.previous, c.samples, rate, c.stability), c.expected, 1e-5f)
            << c.samples << " samples";
    // Only bands within 40 dB of the loudest count: a change far below them is not heard.
    ProfileCurve quietChange = steady;
    // A change of 30 dB in the last band alone must still give the 0.4 of an unchanged curve.
    quietChange.linked.back() += 30.0f;
    EXPECT_NEAR (nextCaptureStability (steady, quietChange, (int) (6 * rate), rate, 0.0f), 0.4f, 1e-5f);
}
