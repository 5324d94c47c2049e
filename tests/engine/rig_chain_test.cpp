/*
 * Drives RigChain on seeded noise and checks its output sample by sample or through its state
 * queries. The fade tests render through runBlocks, which cuts a copy of the input into blocks of
 * the prepared size and hands the stage the settings chosen for each block's start. They then
 * build the expected signal from separate renders, one per sound, and blend these by a known ramp
 * whose start is measured on the chain itself. A chain carries history from block to block, so
 * renders that are compared with each other use a chain each, prepared before its first block.
 */
#include "engine/chain/RigChain.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;

const testSupport::SyntheticCabinets& cabinets()
{
    // Built on the first call and kept until the program ends, so the sources that makeChain takes
    // by reference as its default stay valid across tests.
    static const testSupport::SyntheticCabinets files;
    return files;
}

// Every call gives a new chain that is already prepared, so two renders can be compared without
// one inheriting the other's history.
std::unique_ptr<RigChain> makeChain (const hsAudio::CabinetImpulseSources& sources = cabinets().sources())
{
    auto chain = std::make_unique<RigChain>();
    chain->prepare (rate, blockSize, sources);
    return chain;
}

juce::AudioBuffer<float> noise (int length, int seed)
{
    // The seed makes the noise repeatable. nextFloat lies in [0, 1), so samples run from -0.25 to
    // just under 0.25. The channels are filled one after the other from the same generator and
    // therefore differ.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
    return buffer;
}

// Runs a stage over a long buffer in prepared-size blocks; settingsAt gives each block's settings.
template <typename Stage, typename SettingsAt>
juce::AudioBuffer<float> runBlocks (juce::AudioBuffer<float> buffer, Stage&& stage, SettingsAt&& settingsAt)
{
    // The buffer was taken by value, so stages overwrite this copy and the caller can feed the
    // same input to several chains.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // Block refers to the buffer's own memory, so what the stage writes lands in the result.
        // The last block may be short: 12000 samples give 93 blocks of 128 and one of 96.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, std::min (blockSize, buffer.getNumSamples() - start));
        stage (block, settingsAt (start));
    }
    return buffer;
}

// The returned function holds the chain by reference, so the chain must outlive the render.
const auto cabinetStage = [] (RigChain& chain)
{ return [&chain] (juce::AudioBuffer<float>& b, const RigSettings& s) { chain.processCabinet (b, s); }; };

// The cabinet stage, noting the first block from `from` on in which the plain mix plays
// the cabinet it was asked for (after any warm-up).
auto cabinetStageNotingMixReady (RigChain& chain, int from, int& readyAt)
{
    // Stays at -1 if the mix is not ready in any block from `from` on; the callers' ASSERT_GT then
    // stops the test before the value is used as a position.
    readyAt = -1;
    return [&chain, from, &readyAt, start = 0] (juce::AudioBuffer<float>& b, const RigSettings& s) mutable
    {
        chain.processCabinet (b, s);
        // Asked after processCabinet, because that call is what hands the mix this block's
        // settings. start still points at the block's first sample here, which is where the
        // expected ramps begin.
        if (readyAt < 0 && start >= from && chain.getCabinet().getMix().isReady())
            readyAt = start;
        start += b.getNumSamples();
    };
}

// Everything but the cabinet stays at its default, so renders made with it differ in that one
// setting.
RigSettings withCab (int cab)
{
    RigSettings s;
    s.cab = cab;
    return s;
}
} // namespace

// Compares addresses, not contents: a second grid with equal data would fail too. A chain at
// another rate must get a grid of its own.
TEST (RigChain, OneMicrophoneGridPerRateSharedByChains)
{
    auto a = makeChain();
    auto b = makeChain();
    const auto& set = a->getCabinet().getConvolver().getBuiltInSet();
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set, b->getCabinet().getConvolver().getBuiltInSet());
    EXPECT_EQ (a->getCabinet().getConvolver().getReferenceSet(), nullptr);

    auto c = std::make_unique<RigChain>();
    c->prepare (96000.0, blockSize, cabinets().sources());
    ASSERT_NE (c->getCabinet().getConvolver().getBuiltInSet(), nullptr);
    EXPECT_NE (c->getCabinet().getConvolver().getBuiltInSet(), set);
    EXPECT_EQ (c->getCabinet().getConvolver().getBuiltInSet()->cabinets[0].irLength, 4096);
}

TEST (RigChain, CabinetChangeCrossFadesOver40MsWithTheIncomingTailIntact)
{
    // The change sits on a block boundary, 47 * 128 = 6016, so the first block that asks for
    // cabinet 3 starts exactly there.
    const int length = 12000, change = 6016;
    const auto input = noise (length, 3);
    auto switching = makeChain(), only0 = makeChain(), only3 = makeChain();
    int fadeStart = 0;
    const auto out = runBlocks (input, cabinetStageNotingMixReady (*switching, change, fadeStart),
                                [&] (int start) { return withCab (start < change ? 0 : 3); });
    ASSERT_GT (fadeStart, change); // cabinet 3 warms up first
    const auto y0 = runBlocks (input, cabinetStage (*only0), [] (int) { return withCab (0); });
    // Cabinet 3 hears the input from sample 0 here. Matching this render during the fade means the
    // switching chain's incoming cabinet also has the tail of what was played before the change.
    const auto y3 = runBlocks (input, cabinetStage (*only3), [] (int) { return withCab (3); });

    const int ramp = (int) (0.04 * rate); // 1920 samples
    double difference = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 2000; n < length; ++n)
        {
            // The ramp counts from one: the first faded sample has weight 1/1920, the 960th has
            // 0.5 and the 1920th has 1. Before fadeStart only cabinet 0 may be heard.
            const double w = n < fadeStart ? 0.0 : std::min (1.0, (n - fadeStart + 1) / (double) ramp);
            const double expected = (1.0 - w) * y0.getSample (ch, n) + w * y3.getSample (ch, n);
            ASSERT_NEAR (out.getSample (ch, n), expected, 1.0e-5) << "channel " << ch << " sample " << n;
            difference += std::abs (y0.getSample (ch, n) - y3.getSample (ch, n));
        }
    EXPECT_GT (difference, 10.0); // the two cabinets really differ
}

TEST (RigChain, MicrophoneStudioCrossFadesIn16MsAndBack)
{
    // Both switches fall on block boundaries, 16 * 128 and 40 * 128. The 3072 samples between them
    // leave room for the fade in to finish before the fade out starts.
    const int length = 9000, on = 2048, off = 5120;
    const auto input = noise (length, 8);
    RigSettings studio;
    studio.cab = 2;
    studio.cabMicMode = true;
    studio.micB.on = true;
    studio.micB.pan = 30.0f;

    // Only the studio switch moves; the microphones keep their settings throughout.
    auto studioOff = studio;
    studioOff.cabMicMode = false;
    auto chain = makeChain(), plain = makeChain();
    int fadeOut = 0; // the studio plays on until the mix, idle meanwhile, has warmed up again
    const auto out = runBlocks (input, cabinetStageNotingMixReady (*chain, off, fadeOut), [&] (int start)
                                { return start >= on && start < off ? studio : studioOff; });
    ASSERT_GT (fadeOut, off);
    const auto mix = runBlocks (input, cabinetStage (*plain), [] (int) { return withCab (2); });

    // The studio starts from a fresh convolver when it becomes usable.
    auto convolver = std::make_unique<hsAudio::CabinetConvolver>();
    // Uses the very grid the chain plays from, so a difference in the output cannot come from
    // different impulse data.
    convolver->setGridSets (chain->getCabinet().getConvolver().getBuiltInSet(), nullptr);
    convolver->setSampleRate (rate);
    convolver->reset();
    // The 2 repeats studio.cab and has to change along with it.
    hsAudio::MicStudioSettings fields { true, false, 2, studio.micA, studio.micB };
    // Holds only the input from `on` onwards, so sample n of the chain's output corresponds to n -
    // on here. As `on` is a multiple of the block size, both runs cut their blocks at the same
    // places.
    juce::AudioBuffer<float> mics (2, length - on);
    for (int ch = 0; ch < 2; ++ch)
        mics.copyFrom (ch, 0, input, ch, on, length - on);
    mics = runBlocks (mics, [&] (juce::AudioBuffer<float>& b, const hsAudio::MicStudioSettings& f) { convolver->process (b, f); },
                      [&] (int) { return fields; });

    const int ramp = (int) (0.016 * rate); // 768 samples
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < length; ++n)
        {
            // Fade in gives 1/768 at `on` and reaches 1 at on + 767. Fade out gives 767/768 at
            // fadeOut and reaches 0 at fadeOut + 767.
            double fade = 0.0;
            if (n >= on && n < fadeOut)
                fade = std::min (1.0, (n - on + 1) / (double) ramp);
            else if (n >= fadeOut)
                fade = std::max (0.0, 1.0 - (n - fadeOut + 1) / (double) ramp);
            const double m = mix.getSample (ch, n);
            // The test on fade also guards the index: before `on` the fade is 0, so mics is not
            // read at a negative position.
            const double expected = fade > 0.0 ? m + (mics.getSample (ch, n - on) - m) * fade : m;
            ASSERT_NEAR (out.getSample (ch, n), expected, 1.0e-5) << "channel " << ch << " sample " << n;
        }
}

TEST (RigChain, WithoutAUsableGridTheStudioPlaysTheCabinetMix)
{
    RigSettings studio;
    studio.cab = 1;
    studio.cabMicMode = true;
    const auto input = noise (4000, 2);

    struct Case
    {
        const char* what;
        hsAudio::CabinetImpulseSources sources;
        bool referenceSource;
    };
    const Case cases[] = {
        { "a cabinet file that cannot be read", testSupport::withUnreadableFirstFile (cabinets().sources()), false },
        { "the reference grid, which is always empty", cabinets().sources(), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both chains get the same sources, so in the first case the plain mix is built from the
        // unreadable file as well and the comparison stays like for like.
        auto chain = makeChain (c.sources), plain = makeChain (c.sources);
        auto s = studio;
        s.cabMicSource = c.referenceSource;
        const auto out = runBlocks (input, cabinetStage (*chain), [&] (int) { return s; });
        const auto mix = runBlocks (input, cabinetStage (*plain), [] (int) { return withCab (1); });
        EXPECT_FALSE (chain->getCabinet().isStudioActive());
        // Equality is exact, without a tolerance, so even a faint blend of the studio into the mix
        // would fail.
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (out.getSample (ch, n), mix.getSample (ch, n));
    }
    // Confirms what the first case relies on: its sources really leave the convolver without a
    // built-in grid.
    EXPECT_EQ (makeChain (cases[0].sources)->getCabinet().getConvolver().getBuiltInSet(), nullptr);
}

TEST (RigChain, NanInputGivesZerosThenFiniteOutput)
{
    auto chain = makeChain();
    RigSettings s;
    s.gateOn = true;
    s.wahOn = true;
    s.heavyMetal = true;
    s.cabMicMode = true;
    // The first 16 samples are then overwritten with NaN and minus infinity in turn; the rest
    // stays ordinary noise.
    auto buffer = noise (blockSize, 4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            buffer.setSample (ch, i, i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity());

    // The gate comes first because it is the step that has to replace the bad samples before a
    // filter with memory sees them.
    chain->processGate (buffer, s, true);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f);

    // Block 0 is the buffer gated above and must not be gated twice. Blocks 1 to 3 bring new
    // noise, which shows whether a filter kept something bad.
    for (int block = 0; block < 4; ++block)
    {
        if (block > 0)
            buffer = noise (blockSize, 10 + block);
        if (block > 0)
            chain->processGate (buffer, s, true);
        chain->processWah (buffer, s);
        chain->processLowCut (buffer, s);
        chain->processToneStack (buffer, s);
        chain->processCabinet (buffer, s);
        chain->applyGainBuffer (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << block << "/" << i;
    }
    // Zeros are finite too, so this rules out a chain that passes the loop by going silent.
    EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
}

TEST (RigChain, ToneResetOnlyWhenTheDiFitToneChanges)
{
    // isDesigned serves as the sign of a reset: processing designs the tone stack, and a reset
    // takes the design away until the next block.
    auto chain = makeChain();
    EXPECT_TRUE (chain->isResetPending());

    RigSettings s;
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    chain->resetOnToneChange (s); // 0 after preparation: no change
    chain->processToneStack (buffer, s);
    EXPECT_TRUE (chain->getToneStack().isDesigned());

    s.diFitTone = 5;
    chain->resetOnToneChange (s);
    EXPECT_FALSE (chain->getToneStack().isDesigned());

    chain->processToneStack (buffer, s);
    chain->resetOnToneChange (s); // the same tone again: nothing
    EXPECT_TRUE (chain->getToneStack().isDesigned());

    // Going back to 0 counts as a change like any other.
    s.diFitTone = 0;
    chain->resetOnToneChange (s);
    EXPECT_FALSE (chain->getToneStack().isDesigned());
}

TEST (RigChain, ToneResetClearsTheDelayAndReverbTails)
{
    // Play loud noise into the echo and the reverb, then silence: the tails ring on unless
    // the DI-fit tone changed, which clears them and fades the output in after 50 ms.
    for (const int nextTone : { 0, 3 })
    {
        auto chain = makeChain();
        RigSettings s;
        s.delay = 0.6f;
        s.reverb = 0.5f;
        s.output = 0.0f;
        const MatchEqTable table;
        // 150 blocks of 128 samples feed the effects for 0.4 s.
        for (int block = 0; block < 150; ++block)
        {
            auto buffer = noise (blockSize, block);
            chain->resetOnToneChange (s);
            chain->processPostEffects (buffer, s, table, false);
        }
        s.diFitTone = nextTone;
        float tail = 0.0f;
        // 40 blocks last about 107 ms, well past the 50 ms of silence and fade, so a tail that was
        // merely muted and not cleared would show up again.
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.clear();
            chain->resetOnToneChange (s);
            chain->processPostEffects (buffer, s, table, false);
            tail = std::max (tail, buffer.getMagnitude (0, blockSize));
        }
        if (nextTone == 0)
            EXPECT_GT (tail, 1.0e-3f);
        else
            EXPECT_LT (tail, 1.0e-6f);
    }
}


// With the embedded cabinets at 64-sample blocks, neither a cabinet change nor the
// microphone studio switching off makes one block convolve more than a few blocks' worth
// (a full replay of the longest response was about 900 blocks' worth in one block).
TEST (RigChain, CabinetAndStudioChangesKeepEveryBlocksConvolutionWorkBounded)
{
    constexpr int smallBlock = 64;
    auto chain = std::make_unique<RigChain>();
    // No sources are given, so the chain falls back on its default cabinets instead of the
    // synthetic ones.
    chain->prepare (rate, smallBlock);
    RigSettings s;
    s.micA.on = true;
    const auto input = noise (smallBlock, 4);
    const auto& mix = chain->getCabinet().getMix();
    int64_t worst = 0;
    int plays = 0; // blocks after which the mix played what was asked for
    for (int b = 0; b < 4000; ++b)
    {
        // 4000 blocks make ten phases of 400. The studio is on in phases 5, 7 and 9, and the
        // cabinet number goes on changing, so leaving the studio also asks for another cabinet.
        const int phase = b / 400; // cabinets 0..4, then the studio on and off twice
        s.cab = phase % hsAudio::numCabinets;
        s.cabMicMode = phase >= 5 && phase % 2 == 1;
        auto block = input;
        // The counter is cumulative; the difference across the call is the work of this one block.
        const auto done = mix.getConvolvedSamples();
        chain->processCabinet (block, s);
        worst = std::max (worst, mix.getConvolvedSamples() - done);
        // Looks only at the last block of a phase, which gives the mix 399 blocks to warm up.
        // Phases 0 to 4, 6 and 8 make the seven.
        plays += b % 400 == 399 && mix.isReady() ? 1 : 0;
    }
    EXPECT_LE (worst, (CabinetMix::warmUpBlocksPerBlock + 3) * 2 * smallBlock);
    EXPECT_EQ (plays, 7); // every phase but the three with the studio on, where the mix only listens
}
