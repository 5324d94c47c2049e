/*
 * Renders metronome clicks and finds them again in the samples to check spacing, shape, accents
 * and limiting. A MetronomeClick carries the position in the beat and bar between calls, so it is
 * prepared first and then handed to renderMetronomeClick for successive blocks. Most tests do this
 * through renderInto, after which findClicks locates the clicks and isAccented tells the 1800 Hz
 * accent from the 1400 Hz plain click. Others call the renderer directly to reach the stopped
 * state, the reset request or a buffer that already holds signal.
 */
#include "engine/metronome/MetronomeClick.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// An empty initialiser means 120 bpm in 4/4 with accents. The tests fill the fields by position,
// so their order must not change.
struct Call
{
    double tempo = 120.0;
    int beats = 4;
    int unit = 4;
    bool accent = true;
};

// Renders `count` samples of clicks onto silence in blocks, appending channel 0 to `out`.
void renderInto (MetronomeClick& state, std::vector<float>& out, int count, const Call& call, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int done = 0; done < count; done += blockSize)
    {
        const int n = std::min (blockSize, count - done);
        // Refers to the first n samples of buffer, so a shorter last block advances the state by
        // exactly the samples still due.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, n);
        // The click is mixed into what the block holds, so without clearing, the previous pass
        // would be heard again.
        block.clear();
        // The first flag says that the metronome runs; the last one would request a reset to the
        // start of the bar.
        renderMetronomeClick (state, block, true, call.tempo, call.beats, call.unit, call.accent, false);
        // A failing ASSERT needs a function returning void and leaves just this helper, which is
        // why the samples go out through a parameter.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (block.getSample (1, i), block.getSample (0, i));
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
    }
}

struct Click
{
    int start, length;
};

// A click is a run of non-zero samples; runs closer than 100 samples belong to one click
// (the cosine may pass close to zero inside a click).
std::vector<Click> findClicks (const std::vector<float>& x)
{
    std::vector<Click> clicks;
    // Far enough back that a click at sample 0 counts as new, since 0 - (-1000) exceeds 100.
    int last = -1000;
    for (int i = 0; i < (int) x.size(); ++i)
        if (x[(std::size_t) i] != 0.0f)
        {
            if (i - last > 100)
                clicks.push_back ({ i, 0 });
            // Grows the length up to and including the latest non-zero sample, so a zero crossing
            // inside a click is counted with it.
            clicks.back().length = i - clicks.back().start + 1;
            last = i;
        }
    return clicks;
}

// Comparing two pitches makes the result independent of level. A 1200-sample click at 48 kHz holds
// 45 cycles of 1800 Hz or 35 of 1400 Hz, whole numbers that keep the tones apart.
bool isAccented (const std::vector<float>& x, const Click& c, double fs)
{
    const float* p = x.data() + c.start;
    return spectrumProbe::toneAmplitude (p, (std::size_t) c.length, 1800.0, fs)
           > spectrumProbe::toneAmplitude (p, (std::size_t) c.length, 1400.0, fs);
}
} // namespace

TEST (MetronomeClick, PreparedStateIsStoppedAt120Bpm)
{
    MetronomeClick state;
    // The state is dirtied first, so the checks below show that prepare really resets it.
    state.running = true;
    state.countdown = 17.0;
    // A rate of 0 falls back to 48000, and the interval at 120 bpm is then 48000 x 60 / 120 =
    // 24000.
    state.prepare (0.0);
    EXPECT_EQ (state.sampleRate, 48000.0);
    EXPECT_EQ (state.interval, 24000.0);
    EXPECT_FALSE (state.running);
    EXPECT_EQ (state.countdown, 0.0);
    state.prepare (44100.0);
    EXPECT_EQ (state.interval, 22050.0);
}

TEST (MetronomeClick, ClickSpacingAndLength)
{
    struct Case
    {
        double fs, tempo;
        int unit;
        int spacing, length;
    };
    // Spacing is fs x 60 / tempo x 4 / unit: unit 8 at 120 bpm gives 24000 x 4 / 8 = 12000, and a
    // tempo held at 30 gives 96000. A NaN tempo counts as 120. The length is 25 ms whatever the
    // tempo.
    const Case cases[] = {
        { 48000.0, 120.0, 4, 24000, 1200 }, { 48000.0, 120.0, 8, 12000, 1200 }, { 48000.0, 120.0, 2, 48000, 1200 },
        { 48000.0, 120.0, 16, 6000, 1200 }, { 48000.0, 120.0, 3, 24000, 1200 }, // an odd unit counts as 4
        { 44100.0, 120.0, 4, 22050, 1102 }, // 1102.5 rounds to even
        { 48000.0, 10.0, 4, 96000, 1200 }, // tempo held at 30
        { 48000.0, 1000.0, 4, 9600, 1200 }, // tempo held at 300
        { 48000.0, std::numeric_limits<double>::quiet_NaN(), 4, 24000, 1200 },
    };
    for (const auto& c : cases)
    {
        MetronomeClick state;
        state.prepare (c.fs);
        std::vector<float> out;
        // 200000 samples let the last click finish at these spacings; with 6000 it starts at
        // 198000 and is over by 199200.
        renderInto (state, out, 200000, { c.tempo, 4, c.unit, false });
        const auto clicks = findClicks (out);
        // The division rounds up to include the click at sample 0: a spacing of 48000 gives 5
        // clicks, the last at 192000.
        ASSERT_EQ (clicks.size(), (std::size_t) (200000 + c.spacing - 1) / (std::size_t) c.spacing) << c.tempo << " / " << c.unit;
        for (std::size_t k = 0; k < clicks.size(); ++k)
        {
            EXPECT_EQ (clicks[k].start, (int) k * c.spacing) << c.tempo << " / " << c.unit << " click " << k;
            EXPECT_EQ (clicks[k].length, c.length) << c.tempo << " / " << c.unit << " click " << k;
        }
    }
}

TEST (MetronomeClick, ClickShapeIsAFadingCosine)
{
    MetronomeClick state;
    state.prepare (48000.0);
    std::vector<float> out;
    renderInto (state, out, 1200, {});
    // Accented first beat at 1800 Hz, 48-sample linear attack, quadratic fade from 0.075.
    for (int k : { 0, 10, 47, 48, 300, 777, 1199 })
    {
        // r falls from 1200 to 1, so the last sample is tiny but not zero, and findClicks can see
        // the full length.
        const double r = 1200 - k;
        const double expected = std::cos (twoPi * 1800.0 * k / 48000.0) * std::min ((k + 1) / 48.0, 1.0) * 0.075 * (r / 1200) * (r / 1200);
        EXPECT_NEAR (out[(std::size_t) k], expected, 1e-6) << k;
    }
}

TEST (MetronomeClick, AccentsFollowTheBar)
{
    struct Case
    {
        int beats;
        bool accent;
        int period; // accented every `period` clicks, 0 for never
    };
    // A bar of 0 beats is treated as 1, so each click is accented, and 40 beats are held at 16.
    for (const auto& c : { Case { 4, true, 4 }, Case { 4, false, 0 }, Case { 5, true, 5 }, Case { 0, true, 1 },
                           Case { 40, true, 16 } })
    {
        MetronomeClick state;
        state.prepare (48000.0);
        std::vector<float> out;
        // At 300 bpm a quarter lasts 9600 samples and unit 16 makes it 2400. The 40 clicks span
        // more than two bars even at 16 beats.
        renderInto (state, out, 40 * 2400, { 300.0, c.beats, 16, c.accent }); // 2400 samples per click
        const auto clicks = findClicks (out);
        ASSERT_EQ (clicks.size(), 40u);
        for (std::size_t k = 0; k < clicks.size(); ++k)
            EXPECT_EQ (isAccented (out, clicks[k], 48000.0), c.period > 0 && k % (std::size_t) c.period == 0)
                << "beats " << c.beats << " click " << k;
    }
}

TEST (MetronomeClick, TempoChangeKeepsTheFractionOfTheBeat)
{
    struct Case
    {
        double before, after;
        int switchAt, nextClick, spacingAfter;
    };
    // 120 -> 60 half way through a beat: 12000 of 24000 left becomes 24000 of 48000.
    // 60 -> 120 a quarter into a beat: 36000 of 48000 left becomes 18000 of 24000.
    for (const auto& c : { Case { 120.0, 60.0, 36000, 60000, 48000 }, Case { 60.0, 120.0, 12000, 30000, 24000 } })
    {
        MetronomeClick state;
        state.prepare (48000.0);
        std::vector<float> out;
        renderInto (state, out, c.switchAt, { c.before, 4, 4, false }, 6000);
        // The same state continues here, so the new tempo applies from switchAt on. The extra 2000
        // samples fit the whole last click and end before another can start.
        renderInto (state, out, c.nextClick + c.spacingAfter + 2000 - c.switchAt, { c.after, 4, 4, false }, 6000);
        const auto clicks = findClicks (out);
        ASSERT_GE (clicks.size(), 2u);
        // Counted from the end, because two clicks precede the change in the first case and one in
        // the second.
        EXPECT_EQ (clicks[clicks.size() - 2].start, c.nextClick) << c.before << " -> " << c.after;
        EXPECT_EQ (clicks.back().start, c.nextClick + c.spacingAfter) << c.before << " -> " << c.after;
    }
}

TEST (MetronomeClick, RestartResetAndMetreChangeStartABar)
{
    enum Change { resetRequest, newBeats, newUnit, restart };
    for (auto change : { resetRequest, newBeats, newUnit, restart })
    {
        MetronomeClick state;
        state.prepare (48000.0);
        std::vector<float> out;
        // Stopping at 30000 leaves 18000 samples to the next regular click, so a click at the
        // start of the following block must come from the change.
        renderInto (state, out, 30000, {}); // clicks at 0 and 24000; the next would be at 48000

        juce::AudioBuffer<float> block (2, 1200);
        block.clear();
        if (change == restart)
        {
            // One stopped block is enough to end the run; the call below then starts anew with
            // unchanged arguments.
            renderMetronomeClick (state, block, false, 120.0, 4, 4, true, false);
            EXPECT_EQ (state.remaining, 0);
        }
        // Apart from restart, one argument differs from the earlier calls. The accent opens with
        // cos 0 = 1, an attack of 1/48 and no fade yet, hence 0.075 / 48 at sample 0.
        renderMetronomeClick (state, block, true, 120.0, change == newBeats ? 3 : 4, change == newUnit ? 8 : 4, true,
                              change == resetRequest);
        // An accented click starts at once.
        EXPECT_NEAR (block.getSample (0, 0), 0.075 / 48.0, 1e-7) << change;
        const Click c { 0, 1200 };
        std::vector<float> clickSamples (block.getReadPointer (0), block.getReadPointer (0) + 1200);
        EXPECT_TRUE (isAccented (clickSamples, c, 48000.0)) << change;
    }
}

TEST (MetronomeClick, RunningOutputIsLimitedAndStoppedBufferUntouched)
{
    const int n = 30000;
    juce::AudioBuffer<float> source (3, n);
    // The pattern mixes a level just inside the 0.98 limit with two beyond it, so one pass shows
    // both limiting and passing through.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i)
            source.setSample (c, i, (i % 3 == 0) ? 0.97f : (i % 3 == 1 ? 1.5f : -2.0f));

    MetronomeClick state;
    state.prepare (48000.0);
    // Rendering works in place, so it gets a copy and source stays available for comparison. Even
    // 1.5 and -2.0 must survive while stopped.
    juce::AudioBuffer<float> stopped (source);
    renderMetronomeClick (state, stopped, false, 120.0, 4, 4, true, false);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (stopped.getSample (c, i), source.getSample (c, i));

    juce::AudioBuffer<float> running (source);
    renderMetronomeClick (state, running, true, 120.0, 4, 4, true, false);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i)
        {
            const float y = running.getSample (c, i);
            ASSERT_LE (std::abs (y), 0.98f) << c << " " << i;
            if (i % 3 != 0)
            {
                ASSERT_EQ (std::abs (y), 0.98f) << c << " " << i; // out-of-range input is held even between clicks
            }
            else if (i >= 1200 && i < 24000)
            {
                // Between the first click's end at 1200 and the next at 24000 an in-range sample
                // must come through bit for bit; during clicks just the 0.98 bound applies.
                ASSERT_EQ (y, 0.97f) << c << " " << i;
            }
        }
}
