/*
 * Checks pedal slots and the whole board against filter formulas, level arithmetic and one
 * another. Most tests put a single slot in a rig, change its settings between runs and send a
 * signal through in blocks of 128. The slot keeps its state from run to run, so each run carries
 * on where the last one stopped; tests that need a fresh start force a type change. Frequency
 * tests measure only after the start-up has passed, while switching tests compare sample by
 * sample.
 */
#include "engine/filters/Biquad.h"
#include "engine/pedals/PedalBoard.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int blockSize = 128;
constexpr int fadeSamples = 960; // 20 ms at 48 kHz

using BoardSettings = BoardSlotSettings[RigSettings::numBoardSlots];

// Runs a signal, the same on every channel, through `process` in blocks; returns channel 0
// after checking that every channel came out alike.
template <typename Process>
std::vector<float> runBlocks (const std::vector<float>& input, int channels, Process&& process)
{
    std::vector<float> out (input.size());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        // The last block may be short: 1000 samples make seven blocks of 128 and one of 104. The
        // view passes that length on without copying samples.
        const int n = (int) std::min<size_t> (blockSize, input.size() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, 0, n);
        for (int c = 0; c < channels; ++c)
            std::copy_n (input.data() + start, n, block.getWritePointer (c));
        process (block);
        // Equal infinities pass this check, but a NaN equals nothing and would fail it.
        for (int c = 1; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                EXPECT_EQ (block.getSample (c, i), block.getSample (0, i));
        std::copy_n (block.getReadPointer (0), n, out.data() + start);
    }
    return out;
}

// One slot on its own (a whole board prepares eleven sets of neural models, which is slow).
struct SlotRig
{
    std::unique_ptr<PedalBoardSlot> slot = std::make_unique<PedalBoardSlot>();
    BoardSlotSettings settings;

    explicit SlotRig (int type)
    {
        slot->prepare (fs, blockSize);
        settings.type = type;
    }

    std::vector<float> run (const std::vector<float>& input, int channels = 2)
    {
        // The settings are handed over again with each block, so a change made between runs takes
        // effect from the next run's first block.
        return runBlocks (input, channels, [this] (juce::AudioBuffer<float>& b) { slot->process (b, settings, 0); });
    }

    // Choosing another type and back resets the slot as a fresh one.
    void restart()
    {
        // The slot sees a type only while it processes, so one silent block has to run as empty;
        // setting the field twice without it would go unnoticed. The knob settings stay as they
        // are.
        const int type = settings.type;
        settings.type = pedalType::empty;
        run (std::vector<float> (blockSize, 0.0f));
        settings.type = type;
    }
};

std::vector<float> sine (double hz, float amplitude, int n)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = amplitude * (float) std::sin (twoPi * hz * i / fs);
    return x;
}

// Compares the two signals at hz alone, from sample `from` on, so delay, phase and other
// frequencies do not count. `out` must be at least as long as `in`.
double gainDbAt (const std::vector<float>& in, const std::vector<float>& out, double hz, size_t from)
{
    const size_t n = in.size() - from;
    return 20.0 * std::log10 (spectrumProbe::toneAmplitude (out.data() + from, n, hz, fs)
                              / spectrumProbe::toneAmplitude (in.data() + from, n, hz, fs));
}
} // namespace

TEST (PedalBoard, EmptyAndSwitchedOffSlotsLeaveTheSignalAlone)
{
    for (int type : { pedalType::empty, pedalType::liftBoost })
    {
        SlotRig rig (type);
        rig.settings.on = type == pedalType::empty; // an empty slot is skipped even when on
        auto input = sine (440.0, 0.5f, 4 * blockSize);
        input[300] = std::numeric_limits<float>::infinity(); // a processed slot would turn it into NaN
        const auto out = rig.run (input);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (out[i], input[i]) << type << " at " << i;
    }
}

TEST (PedalBoard, LiftBoostGivesNineDbAndItsHighPass)
{
    SlotRig rig (pedalType::liftBoost);
    rig.settings.drive = 0.5f;
    for (float tight : { 0.0f, 0.5f, 1.0f })
    {
        BiquadCoefficients highPass;
        // Tight 0, 0.5 and 1 put the cutoff at 30, 105 and 180 Hz. With Q 0.707 the filter is 3 dB
        // down at its cutoff, so 105 Hz at tight 0.5 should come out near 9 - 3 = 6 dB.
        makeHighPassBiquad (highPass, fs, tight * 150.0 + 30.0, 0.707);
        rig.settings.tight = tight;
        for (double hz : { 60.0, 105.0, 180.0, 1000.0, 5000.0 })
        {
            // Each tone starts on a reset slot, so the filter state left by the previous one does
            // not leak in.
            rig.restart();
            const auto in = sine (hz, 0.1f, 24000);
            const auto out = rig.run (in);
            const double expected = 9.0 + 20.0 * std::log10 (biquadMagnitudeAt (highPass, hz, fs));
            EXPECT_NEAR (gainDbAt (in, out, hz, 12000), expected, 0.05) << "tight " << tight << " at " << hz << " Hz";
        }
    }
}

TEST (PedalBoard, OctaveUpAloneDoublesTheFrequency)
{
    SlotRig rig (pedalType::orbitOctave);
    // These knob values must leave one voice: 392 Hz at about the input's amplitude of 0.5, with
    // less than 2 % of that at 196 Hz.
    rig.settings.drive = 1.0f;
    rig.settings.tone = 0.0f;
    rig.settings.level = 0.0f;
    const auto out = rig.run (sine (196.0, 0.5f, 48000));
    const std::vector<float> settled (out.begin() + 12000, out.end());
    EXPECT_NEAR (spectrumProbe::dominantFrequency (settled, fs, 50.0, 4000.0), 392.0, 1.0);
    const double octave = spectrumProbe::toneAmplitude (settled.data(), settled.size(), 392.0, fs);
    EXPECT_NEAR (octave, 0.5, 0.1);
    EXPECT_LT (spectrumProbe::toneAmplitude (settled.data(), settled.size(), 196.0, fs), 0.02 * octave);
}

TEST (PedalBoard, SwitchingOffFadesToDryOver20msThenSkipsTheSlot)
{
    // In samples, the switch comes at 5120, the fade ends at 6080, the infinity sits at 6661 and
    // the input ends at 7680.
    const int switchAt = 40 * blockSize;
    auto input = sine (700.0, 0.3f, switchAt + 20 * blockSize);
    const int probe = switchAt + 12 * blockSize + 5; // after the fade
    input[(size_t) probe] = std::numeric_limits<float>::infinity();

    SlotRig stayingOn (pedalType::liftBoost);
    // The reference stays on through the whole fade and stops at 6080, before it would meet the
    // infinity.
    const auto wet = stayingOn.run (std::vector<float> (input.begin(), input.begin() + switchAt + fadeSamples));

    SlotRig switching (pedalType::liftBoost);
    // 5120 is a whole number of blocks, so splitting the run here leaves the block edges where the
    // reference has them.
    std::vector<float> out = switching.run (std::vector<float> (input.begin(), input.begin() + switchAt));
    switching.settings.on = false;
    const auto rest = switching.run (std::vector<float> (input.begin() + switchAt, input.end()));
    out.insert (out.end(), rest.begin(), rest.end());

    for (int i = 0; i < switchAt; ++i)
        ASSERT_EQ (out[(size_t) i], wet[(size_t) i]) << i;
    for (int k = 0; k < fadeSamples; ++k)
    {
        const size_t i = (size_t) (switchAt + k);
        // The wet share is 959/960 at the first sample and 0 at the last. The fade takes 7.5
        // blocks, so it ends in the middle of one, and the rest of that block must already be dry.
        const float m = 1.0f - (float) (k + 1) / fadeSamples;
        ASSERT_NEAR (out[i], input[i] + (wet[i] - input[i]) * m, 1e-5f) << k; // the ramp accumulates its steps
    }
    for (size_t i = (size_t) (switchAt + fadeSamples); i < input.size(); ++i)
        ASSERT_EQ (out[i], input[i]) << i; // infinity included: the slot no longer runs
}

TEST (PedalBoard, TypeChangeResetsAndSnapsTheLevel)
{
    SlotRig rig (pedalType::greenTrail);
    // Both level notes fit 24 dB per unit around 0.5: 0.4 * 24 = 9.6 here and -0.25 * 24 = -6
    // below.
    rig.settings.level = 0.9f; // +9.6 dB
    rig.run (sine (300.0, 0.3f, 20 * blockSize));

    // A quiet signal stays below the compressor's threshold, so only the level acts.
    rig.settings.type = pedalType::softSqueeze;
    rig.settings.level = 0.25f; // -6 dB
    // One block is much shorter than a 20 ms ramp, so a level gliding down from the old +9.6 dB
    // would show from the first sample.
    const auto in = sine (300.0, 0.005f, blockSize);
    const auto out = rig.run (in);
    const float gain = std::pow (10.0f, -6.0f / 20.0f);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (out[(size_t) i], gain * in[(size_t) i], 1e-6f) << i;
}

// A neural pedal answers silence with silence: right after preparing, and after a type
// change (which resets its models) in the middle of playing, at full drive and level.
TEST (PedalBoard, NeuralPedalsStaySilentOnSilenceAfterPrepareAndTypeChange)
{
    const int types[] = { pedalType::goldGrit, pedalType::greenTrail, pedalType::sunDrive };
    const auto peak = [] (const std::vector<float>& v)
    {
        float p = 0.0f;
        for (const float x : v)
            p = std::max (p, std::abs (x));
        return p;
    };
    const std::vector<float> silence (40 * blockSize, 0.0f);
    for (const int type : types)
    {
        SlotRig rig (type);
        rig.settings.drive = 1.0f;
        rig.settings.level = 1.0f;
        EXPECT_LT (peak (rig.run (silence)), 1.0e-4f) << "type " << type << " after prepare";

        rig.run (sine (220.0, 0.5f, 20 * blockSize));
        // Picks a neural pedal other than the current one, so that the type really changes.
        // Nothing of the sine just played may be heard in the silence that follows.
        rig.settings.type = type == pedalType::goldGrit ? pedalType::sunDrive : pedalType::goldGrit;
        EXPECT_LT (peak (rig.run (silence)), 1.0e-4f) << "type " << type << " after a type change";
    }
}

TEST (PedalBoard, BoardRunsSlotsInOrderOnMonoAndLongBlocks)
{
    auto board = std::make_unique<PedalBoard>();
    preparePedalBoard (*board, fs, blockSize);
    EXPECT_EQ (board->sampleRate, fs);

    BoardSettings settings {};
    for (auto& s : settings)
        s.type = pedalType::empty;
    // The three used slots have empty ones between them. The compressor comes last, so its result
    // depends on the levels the wah and the boost pass on.
    settings[0].type = pedalType::sweepWah;
    settings[0].position = 0.3f;
    settings[4].type = pedalType::liftBoost;
    settings[4].tight = 0.8f;
    settings[9].type = pedalType::softSqueeze;
    settings[9].compression = 0.9f;
    const auto in = sine (523.0, 0.4f, 1000);

    // The same three pedals as separate slots, in board order.
    SlotRig wah (pedalType::sweepWah), boost (pedalType::liftBoost), squeeze (pedalType::softSqueeze);
    wah.settings = settings[0];
    boost.settings = settings[4];
    squeeze.settings = settings[9];
    // The innermost call runs first: wah, boost, then squeeze. The exact comparison below holds
    // only if the board adds no processing of its own.
    const auto expected = squeeze.run (boost.run (wah.run (in)));

    const auto stereo = runBlocks (in, 2, [&] (juce::AudioBuffer<float>& b) { processPedalBoard (*board, b, settings, 0); });
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (stereo[i], expected[i]) << i;

    // Reset every slot by a type change, then one mono block longer than the prepared size.
    BoardSettings cleared {};
    // One silent block with every slot empty makes the next call a type change for the three used
    // slots, so the second comparison starts from the same state as the first.
    for (auto& s : cleared)
        s.type = pedalType::empty;
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    processPedalBoard (*board, silence, cleared, 0);

    juce::AudioBuffer<float> whole (1, (int) in.size());
    std::copy (in.begin(), in.end(), whole.getWritePointer (0));
    // All 1000 samples go in with one call although the board was prepared for 128, and they must
    // equal the result of the short stereo blocks exactly.
    processPedalBoard (*board, whole, settings, 0);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (whole.getSample (0, (int) i), expected[i]) << i;
}

TEST (PedalBoard, SweepWahPeaksSeventeenDbAtItsPosition)
{
    SlotRig rig (pedalType::sweepWah);
    rig.settings.level = 0.9f; // the wah ignores the level knob
    for (float position : { 0.0f, 0.5f, 1.0f })
    {
        // Position moves the centre by equal ratios: 350 Hz at 0, about 877 Hz at 0.5 (the
        // geometric mean) and 2200 Hz at 1.
        const double centre = 350.0 * std::pow (2200.0 / 350.0, (double) position);
        rig.settings.position = position;
        // The second tone, at three times the centre, tests the width of the peak and not just its
        // height.
        for (double hz : { centre, centre * 3.0 })
        {
            rig.restart();
            const auto in = sine (hz, 0.05f, 12000);
            const auto out = rig.run (in);
            BiquadCoefficients peak;
            makePeakBiquad (peak, fs, centre, 1.35, 17.0);
            const double expected = 20.0 * std::log10 (biquadMagnitudeAt (peak, hz, fs));
            EXPECT_NEAR (gainDbAt (in, out, hz, 4800), expected, 0.05) << "position " << position << " at " << hz << " Hz";
            // hz is an unchanged copy of centre here, so comparing doubles exactly works. The
            // check makes sure that the reference filter itself peaks at 17 dB.
            if (hz == centre)
            {
                EXPECT_NEAR (expected, 17.0, 1e-6);
            }
        }
    }
}
