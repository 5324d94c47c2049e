/*
 * Checks the effects chain and its parts by feeding in known signals and comparing the result with
 * figures worked out in the tests. Comparisons of whole renders go through render, which builds a
 * fresh chain, lets its ramps settle on silence and then processes the signal in place, so no
 * state passes from one render to the next. The tone-reset test keeps one chain alive instead,
 * because it needs tails from earlier blocks. The match equaliser and the delay read are also
 * driven on their own, without the chain.
 */
#include "engine/analysis/MatchEqDesign.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/MatchEqualiser.h"
#include "engine/effects/PostEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 128;

// Unity path: every effect off, 0 dB output, so only the reverb stage's doubled dry
// signal remains (x 2).
RigSettings drySettings()
{
    RigSettings s;
    s.output = 0.0f;
    s.delayOn = false;
    s.chorusOn = false;
    s.reverbOn = false;
    s.doubler = 0.0f;
    return s;
}

struct Stereo
{
    std::vector<float> left, right;
};

// Runs silence for 0.1 s (every 40 ms ramp settles), then the given input, in blocks.
Stereo render (const RigSettings& settings, Stereo input, const MatchEqTable& table = {}, bool matchActive = false)
{
    auto fx = std::make_unique<PostEffects>();
    fx->prepare (fs, blockSize);
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    // The cast comes first, so 4,800 / 128 rounds down to 37 blocks, about 99 ms. The buffers are
    // refilled each time because process writes its output over them.
    for (int i = 0; i < (int) (0.1 * fs) / blockSize; ++i)
    {
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (r.begin(), r.end(), 0.0f);
        fx->process (l.data(), r.data(), blockSize, settings, table, matchActive);
    }
    // The last block may be shorter: 20,000 samples make 156 blocks of 128 and one of 32. The
    // input came by value, so overwriting it leaves the caller's signal intact for a second
    // render.
    for (size_t start = 0; start < input.left.size(); start += blockSize)
    {
        const int n = (int) std::min<size_t> (blockSize, input.left.size() - start);
        fx->process (input.left.data() + start, input.right.data() + start, n, settings, table, matchActive);
    }
    return input;
}

// The length must be at least 1, as sample 0 is written unconditionally. At the default height the
// doubled dry path gives 0.2, well under the 0.98 output limit.
Stereo impulse (int length, float height = 0.1f)
{
    Stereo s { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    s.left[0] = s.right[0] = height;
    return s;
}

// Loops over the length of a's left side, so the other three vectors must be at least as long.
double maxDifference (const Stereo& a, const Stereo& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.left.size(); ++i)
        d = std::max ({ d, (double) std::abs (a.left[i] - b.left[i]), (double) std::abs (a.right[i] - b.right[i]) });
    return d;
}
} // namespace

TEST (PostEffects, DelayTimeFollowsTempoDivisionAndSlapbackRules)
{
    struct Case
    {
        bool sync;
        float hostBpm, globalBpm;
        int division, mode;
        float timeMs;
        double seconds;
    };
    // A synced time is 60 / BPM times the beats of the division: 1, 0.5, 0.75 and 0.25 for
    // divisions 0 to 3. At 120 BPM division 2 gives 0.5 x 0.75 = 0.375 s. A host tempo of 0 means
    // the global one is used.
    const Case cases[] = {
        { true, 0, 120, 2, 0, 300, 0.375 },      // dotted eighth at the project tempo
        { true, 90, 120, 0, 0, 300, 60.0 / 90 }, // the host's tempo wins when it runs
        { true, 0, 120, 1, 0, 300, 0.25 },
        { true, 0, 120, 3, 0, 300, 0.125 },
        { true, 0, 120, 9, 0, 300, 0.25 },       // unknown division counts as an eighth
        { true, 0, 10, 0, 0, 300, 2.0 },         // tempo clamped to 30 BPM
        { true, 0, 1000, 3, 0, 300, 0.05 },      // and to 300 BPM
        { false, 0, 120, 0, 0, 300, 0.3 },
        { false, 0, 120, 0, 1, 500, 0.175 },     // slapback: 35 % of the time ...
        { false, 0, 120, 0, 1, 100, 0.06 },      // ... kept within 60 ..
        { false, 0, 120, 0, 1, 1000, 0.18 },     // ... 180 ms
    };
    for (const auto& c : cases)
    {
        RigSettings s;
        s.delaySync = c.sync;
        s.hostBpm = c.hostBpm;
        s.globalBpm = c.globalBpm;
        s.delayDivision = c.division;
        s.delayMode = c.mode;
        s.time = c.timeMs;
        EXPECT_NEAR (TempoDelay::delayTimeSeconds (s), c.seconds, 1e-9) << c.globalBpm << " " << c.division << " " << c.timeMs;
    }

    // The echo itself: 0.375 s late, at mix x (1 - pole) of the loop's low-pass.
    auto s = drySettings();
    s.delayOn = true;
    s.delay = 0.5f;
    s.delaySync = true;
    s.delayDivision = 2;
    s.delayTone = 1.0f; // 12 kHz
    // No tempo is set here, so the test relies on the default settings giving 120 BPM: 0.375 x
    // 48,000 = 18,000 samples, which a length of 20,000 leaves room for.
    const auto out = render (s, impulse (20000));
    const double pole = std::exp (-2.0 * 3.141592653589793 * 12000.0 / fs);
    EXPECT_NEAR (out.left[0], 2 * 0.1, 1e-6);
    // Exact zeros are possible because the delay is a whole number of samples; a fractional read
    // would spread the impulse into a neighbour.
    for (int i = 1; i < 18000; ++i)
        ASSERT_EQ (out.left[(size_t) i], 0.0f) << i;
    // The pole is exp (-pi / 2), about 0.208, so the first echo comes to 0.1 x 0.792 = 0.079.
    EXPECT_NEAR (out.left[18000], 2 * 0.1 * 0.5 * (1.0 - pole), 1e-6);
    EXPECT_NEAR (out.right[18000], out.left[18000], 1e-9);
}

TEST (PostEffects, OutOfRangeSettingsAreClamped)
{
    // Each pair must sound the same when the first value is clamped to the second,
    // and different when it is a genuinely different setting.
    struct Case
    {
        const char* what;
        std::function<void (RigSettings&, float)> set;
        float a, b;
        bool same;
    };
    // Returns a setter with the mode fixed inside it, so the table can try the same feedback of
    // 0.5 in mode 1, where it is limited to 0.22, and in mode 0, where it is not.
    auto delayFeedback = [] (int mode) {
        return [mode] (RigSettings& s, float v) {
            s.delayOn = true;
            s.delay = 0.5f;
            s.time = 100.0f;
            s.delayMode = mode;
            s.delayFeedback = v;
        };
    };
    auto chorusMix = [] (RigSettings& s, float v) { s.chorusOn = true; s.chorusMix = v; };
    auto preDelay = [] (RigSettings& s, float v) { s.reverbOn = true; s.reverb = 0.5f; s.reverbPreDelay = v; };
    auto decay = [] (RigSettings& s, float v) { s.reverbOn = true; s.reverb = 0.5f; s.reverbDecay = v; };
    // Each clamped row is followed by one that must differ. Without that partner, a setting with
    // no effect on the sound at all would pass as clamped.
    const Case cases[] = {
        { "feedback 1.0 is 0.88", delayFeedback (0), 1.0f, 0.88f, true },
        { "feedback 0.8 is not 0.88", delayFeedback (0), 0.8f, 0.88f, false },
        { "slapback feedback 0.5 is 0.22", delayFeedback (1), 0.5f, 0.22f, true },
        { "normal feedback 0.5 is not 0.22", delayFeedback (0), 0.5f, 0.22f, false },
        { "chorus mix 1.0 is 0.8", chorusMix, 1.0f, 0.8f, true },
        { "chorus mix 0.5 is not 0.8", chorusMix, 0.5f, 0.8f, false },
        { "pre-delay 500 ms is 200 ms", preDelay, 500.0f, 200.0f, true },
        { "pre-delay 100 ms is not 200 ms", preDelay, 100.0f, 200.0f, false },
        { "decay 20 s is 8 s", decay, 20.0f, 8.0f, true },
        { "decay 4 s is not 8 s", decay, 4.0f, 8.0f, false },
    };
    for (const auto& c : cases)
    {
        auto sa = drySettings(), sb = drySettings();
        c.set (sa, c.a);
        c.set (sb, c.b);
        // Both renders start from the same dry settings and a fresh chain, so a clamped value must
        // reproduce the other render bit for bit.
        const double d = maxDifference (render (sa, impulse (24000)), render (sb, impulse (24000)));
        if (c.same)
            EXPECT_EQ (d, 0.0) << c.what;
        else
            EXPECT_GT (d, 1e-4) << c.what;
    }

    // Chorus mix 1.0 leaves a dry weight of 1 - 0.35 x 0.8 = 0.72 on the direct sound.
    auto s = drySettings();
    s.chorusOn = true;
    s.chorusMix = 1.0f;
    EXPECT_NEAR (render (s, impulse (64)).left[0], 2 * 0.1 * 0.72, 1e-6);

    RigSettings r;
    r.reverbPreDelay = 500.0f;
    EXPECT_DOUBLE_EQ (PreDelayedReverb::preDelaySamples (r, fs), 0.2 * fs);
    r.reverbDecay = 1.5f; // 0.854^1 maps to a room size of (0.854 - 0.7) / 0.28
    EXPECT_NEAR (PreDelayedReverb::reverbParameters (r).roomSize, 0.55f, 1e-6f);
    r.reverbDecay = 20.0f;
    // The 20 s request is limited to 8 s: 0.854^0.1875 is about 0.971, which gives a room size
    // near 0.967, against 0.55 at 1.5 s.
    EXPECT_FLOAT_EQ (PreDelayedReverb::reverbParameters (r).roomSize,
                     (float) ((std::pow (0.854, 1.5 / 8.0) - 0.7) / 0.28));
}

TEST (PostEffects, MonoModeSumsBothSidesAndDropsTheDoubler)
{
    // The right side stays at zero, so equal outputs show that the left signal reached both sides.
    Stereo in { std::vector<float> (20000), std::vector<float> (20000) };
    juce::Random random (5);
    for (auto& x : in.left)
        x = 0.2f * (random.nextFloat() - 0.5f);
    auto s = drySettings();
    s.mode = 0;
    s.doubler = 1.0f;
    s.reverbOn = true;
    s.reverb = 0.5f;
    s.chorusOn = true;
    s.chorusMix = 0.5f;
    const auto out = render (s, in);
    EXPECT_EQ (out.left, out.right);
    // Two silent sides would also be equal, so the level has to be checked as well.
    EXPECT_GT (*std::max_element (out.left.begin(), out.left.end()), 0.01f);

    auto noDoubler = s;
    noDoubler.doubler = 0.0f;
    // In mode 0 a full doubler must leave no trace, hence exact equality rather than a tolerance.
    EXPECT_EQ (maxDifference (out, render (noDoubler, in)), 0.0);

    RigSettings mono;
    mono.mode = 0;
    EXPECT_EQ (PreDelayedReverb::reverbParameters (mono).width, 0.0f);
    mono.mode = 1;
    EXPECT_EQ (PreDelayedReverb::reverbParameters (mono).width, 1.0f);
}

TEST (PostEffects, MatchGainsFollowTheTableWithSixtyMillisecondSmoothing)
{
    MatchEqTable table;
    for (int k = 0; k < matchBandCount; ++k)
    {
        // Three distinct values, so that reading the wrong row shows up in the result.
        table.gainsDb[MatchEqTable::linkedRow][k] = 6.0f;
        table.gainsDb[MatchEqTable::leftRow][k] = 4.0f;
        table.gainsDb[MatchEqTable::rightRow][k] = -2.0f;
    }
    struct Case
    {
        int mode;
        float link, amount, left, right;
    };
    // The last case traced: left is 0.5 x (0.5 x 4 + 0.5 x 6) = 2.5 dB and right is 0.5 x (0.5 x
    // -2 + 0.5 x 6) = 1 dB. In mode 1 the linked row applies even with link at 0.
    const Case cases[] = {
        { 1, 0.0f, 1.0f, 6.0f, 6.0f },            // linked row on both sides
        { 1, 0.0f, 0.5f, 3.0f, 3.0f },            // scaled by the amount
        { 2, 0.0f, 1.0f, 4.0f, -2.0f },           // unlinked: each side its own row
        { 2, 0.5f, 0.5f, 2.5f, 1.0f },            // 0.5 x (0.5 side + 0.5 linked)
    };
    // The share of the distance left after one 32-sample step: exp (-32 / 2,880) is about 0.989,
    // so a 6 dB target has reached only 0.066 dB after the first call.
    const double d = std::exp (-32.0 / (0.06 * fs));
    std::vector<float> l (32), r (32);
    for (const auto& c : cases)
    {
        RigSettings s;
        s.mode = c.mode;
        s.link = c.link;
        s.amount = c.amount;
        MatchEqualiser eq;
        eq.prepare (fs);
        eq.process (l.data(), r.data(), 32, table, s, true);
        EXPECT_NEAR (eq.gainDb (0, 7), (1.0 - d) * c.left, 1e-5); // glides in, never jumps
        // With the call above this makes 3,000 steps, or 2 s. That is over 33 time constants, so
        // the remaining distance is far below the 1e-4 tolerance.
        for (int step = 1; step < 3000; ++step)
            eq.process (l.data(), r.data(), 32, table, s, true);
        EXPECT_NEAR (eq.gainDb (0, 20), c.left, 1e-4) << c.mode << " " << c.link;
        EXPECT_NEAR (eq.gainDb (1, 20), c.right, 1e-4) << c.mode << " " << c.link;

        // Withdrawn: decays towards 0 dB with a 60 ms time constant, 32 samples a step.
        int step = 0;
        // The step count carries over from one checkpoint to the next, so these are totals since
        // the withdrawal. 45, 90 and 180 steps are 30, 60 and 120 ms, leaving about 61 %, 37 % and
        // 14 % of the gain.
        for (int checkpoint : { 1, 45, 90, 180 })
        {
            for (; step < checkpoint; ++step)
                eq.process (l.data(), r.data(), 32, table, s, false);
            const double t = checkpoint * 32.0 / fs;
            EXPECT_NEAR (eq.gainDb (0, 20), c.left * std::exp (-t / 0.06), 1e-4) << checkpoint;
            EXPECT_NEAR (eq.gainDb (1, 20), c.right * std::exp (-t / 0.06), 1e-4) << checkpoint;
        }
    }
}

TEST (PostEffects, MatchFiltersApplyEachSidesResponse)
{
    MatchEqTable table;
    for (int k = 0; k < matchBandCount; ++k)
    {
        // A curve that varies by band on the left and a constant on the right make swapped sides
        // or bands visible.
        table.gainsDb[MatchEqTable::leftRow][k] = 3.0f * std::sin (k * 0.4f);
        table.gainsDb[MatchEqTable::rightRow][k] = -2.0f;
    }
    RigSettings s;
    s.mode = 2;
    s.link = 0.0f;
    MatchEqualiser eq;
    eq.prepare (fs);
    std::vector<float> l (32), r (32);
    for (int step = 0; step < 3000; ++step)
        eq.process (l.data(), r.data(), 32, table, s, true);

    // The expected response is built from the gains the equaliser really holds, not from the
    // table, so this test judges the filters alone and does not depend on the default amount.
    float gains[2][matchBandCount];
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < matchBandCount; ++k)
            gains[ch][k] = eq.gainDb (ch, k);

    // Steady-state sine gain against the summed section responses.
    for (double hz : { 150.0, 1000.0, 5000.0 })
    {
        constexpr int n = 96000;
        std::vector<float> left (n), right (n);
        for (int i = 0; i < n; ++i)
            left[(size_t) i] = right[(size_t) i] = (float) (0.1 * std::sin (2.0 * 3.141592653589793 * hz * i / fs));
        // The filters keep their state from the previous tone. The peak is therefore taken from
        // the second half only, after a full second in which the old tone and the onset die away.
        for (int start = 0; start < n; start += 32)
            eq.process (left.data() + start, right.data() + start, 32, table, s, true);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& out = ch == 0 ? left : right;
            // At 1,000 and 5,000 Hz the samples hit just 48 phases of the cycle, so the highest
            // may lie 3.75 degrees off the crest. That reads at most 0.019 dB low, just inside the
            // 0.02 dB tolerance; a tone with fewer phases could fail.
            const float peak = *std::max_element (out.begin() + n / 2, out.end());
            const double expectedDb = matchEqResponseDb (gains[ch], hz, fs);
            EXPECT_NEAR (20.0 * std::log10 (peak / 0.1), expectedDb, 0.02) << hz << " Hz, channel " << ch;
        }
    }
}

TEST (PostEffects, OutputNeverLeavesTheClipRange)
{
    RigSettings s;
    s.output = 12.0f;
    s.calibratedOutputTrimDb = 6.0f;
    s.doubler = 1.0f;
    s.doublerAdditive = true;
    s.chorusMix = 1.0f;
    s.delayFeedback = 1.0f;
    s.delay = 1.0f;
    s.reverb = 0.8f;
    for (auto& g : s.eq)
        g = 12.0f;
    for (auto& g : s.gEq)
        g = 12.0f;
    MatchEqTable table;
    for (auto& row : table.gainsDb)
        for (auto& g : row)
            g = 9.0f;

    Stereo in { std::vector<float> (48000), std::vector<float> (48000) };
    juce::Random random (9);
    for (size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = 16.0f * (random.nextFloat() - 0.5f);
        // The left noise spans -8 to 8, and the right is its inverse with an infinity every 1,000
        // samples. The loop below overwrites those from 36,000 on.
        in.right[i] = i % 1000 == 0 ? std::numeric_limits<float>::infinity() : -in.left[i];
    }
    in.left[777] = std::numeric_limits<float>::quiet_NaN();
    // The last quarter is clean and quiet: the chain must have recovered from the bad samples.
    for (size_t i = 36000; i < in.left.size(); ++i)
        in.left[i] = in.right[i] = 0.01f * (float) std::sin (0.05 * (double) i);
    const auto out = render (s, in, table, true);
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        // Written as a comparison that must be true, so a NaN fails it too; a test for values
        // above 0.98 would let NaN through.
        ASSERT_TRUE (std::abs (out.left[i]) <= 0.98f) << i << " " << out.left[i];
        ASSERT_TRUE (std::abs (out.right[i]) <= 0.98f) << i << " " << out.right[i];
    }
    float cleanPeak = 0.0f;
    // Starts 4,000 samples, about 83 ms, into the clean part to give the chain time to recover.
    for (size_t i = 40000; i < out.left.size(); ++i)
        cleanPeak = std::max (cleanPeak, std::abs (out.left[i]));
    // A chain stuck at silence would meet the range check above, so some output is required here.
    EXPECT_GT (cleanPeak, 0.001f);
}

TEST (PostEffects, ToneResetMutesFiftyMillisecondsAndClearsTails)
{
    RigSettings s; // delay, chorus and reverb on by default
    s.output = 0.0f;
    s.delay = 0.5f;
    s.reverb = 0.5f;
    auto fx = std::make_unique<PostEffects>();
    fx->prepare (fs, blockSize);
    const MatchEqTable table;
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    // Runs on across blocks and calls, so the sine has no jump at a block edge that could be
    // mistaken for an effect of the reset.
    int phase = 0;
    // Appends only the left side, and only when record is not null; both sides get the same input.
    auto runBlocks = [&] (int blocks, float amplitude, std::vector<float>* record) {
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++phase)
                l[(size_t) i] = r[(size_t) i] = amplitude * (float) std::sin (phase * 0.05);
            fx->process (l.data(), r.data(), blockSize, s, table, false);
            if (record != nullptr)
                record->insert (record->end(), l.begin(), l.end());
        }
    };

    // 300 blocks are 38,400 samples, or 0.8 s.
    runBlocks (300, 0.2f, nullptr); // builds echo and reverb tails
    fx->resetOnToneChange (s);
    std::vector<float> tone;
    runBlocks (60, 0.2f, &tone); // 7,680 samples
    for (int i = 0; i < 2400; ++i)
        ASSERT_EQ (tone[(size_t) i], 0.0f) << i;
    // Fade-in: nothing loud right after the mute, full level after 0.12 s.
    auto peakOf = [&] (int from, int to) {
        float p = 0;
        for (int i = from; i < to; ++i)
            p = std::max (p, std::abs (tone[(size_t) i]));
        return p;
    };
    EXPECT_GT (peakOf (2400, 3000), 0.0f);
    // Compares the first 6 ms after the mute with the level from 0.12 s on. A hard unmute would
    // bring both to a similar peak.
    EXPECT_LT (peakOf (2400, 2700), 0.5f * peakOf (5760, 7680));

    // A reset followed by silence plays nothing: no echo or reverb from before.
    runBlocks (300, 0.2f, nullptr);
    fx->resetOnToneChange (s);
    std::vector<float> silence;
    // 12,800 samples reach well past the 2,400 of the mute, so a tail that was merely hidden by it
    // would still be caught.
    runBlocks (100, 0.0f, &silence);
    for (size_t i = 0; i < silence.size(); ++i)
        ASSERT_EQ (silence[i], 0.0f) << i;
}

TEST (PostEffects, DelayReadInterpolatesAndWraps)
{
    juce::AudioBuffer<float> b (1, 8);
    for (int i = 0; i < 8; ++i)
        b.setSample (0, i, (float) (i * 10));
    struct Case
    {
        int writePosition;
        double delay;
        float expected;
    };
    // Each sample is ten times its index, so the result shows the position read. Position 5 less
    // 2.25 is 2.75, giving 27.5; 1 less 2 is -1, which wraps to 7; 5 less 10 is -5, which wraps to
    // 3.
    const Case cases[] = {
        { 5, 0.0, 50.0f },     // delay 0 is the sample just written
        { 5, 2.0, 30.0f },
        { 5, 2.25, 27.5f },    // between 30 and 20
        { 1, 2.0, 70.0f },     // wraps backwards
        { 0, 0.5, 35.0f },     // between the last sample and the first
        { 5, 10.0, 30.0f },    // longer than the buffer wraps inside it
        { 5, std::numeric_limits<double>::quiet_NaN(), 0.0f },
        { 5, std::numeric_limits<double>::infinity(), 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readDelay (b, 0, c.writePosition, c.delay), c.expected) << c.writePosition << " " << c.delay;
    // An empty buffer has no length to wrap around, so the read must return 0 before touching any
    // sample.
    EXPECT_EQ (readDelay (juce::AudioBuffer<float>(), 0, 0, 1.0), 0.0f);
}
