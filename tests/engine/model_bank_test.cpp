#include "engine/neural/ModelBank.h"

#include "support/NvmdTestImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const std::vector<LayerShape> bankTopology { { 1, 3 }, { 2, 4 } };

struct TestImages
{
    std::vector<std::vector<uint8_t>> bytes;
    ModelBank::Images images;

    explicit TestImages (int brokenSlot = -1)
    {
        for (int k = 0; k < ModelBank::slotCount; ++k)
        {
            bytes.push_back (makeNvmdImage (bankTopology, randomNvmdWeights (bankTopology, uint32_t (100 + k), 0.5f)));
            if (k == brokenSlot)
                bytes.back()[70] ^= 0xff;
        }
        for (int k = 0; k < ModelBank::slotCount; ++k)
            images[size_t (k)] = { bytes[size_t (k)].data(), bytes[size_t (k)].size() };
    }
};

juce::AudioBuffer<float> rampBuffer (int channels, int samples, float scale = 0.05f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, scale * float ((i % 7) - 3 + c));
    return buffer;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (channel, i) != b.getSample (channel, i))
            return false;
    return true;
}

// What the bank should produce on one channel: the slot's image in a model of its own,
// primed the same way, fed the gained and clamped input.
std::vector<float> direct (const TestImages& t, int slot, int maxBlock, const std::vector<float>& modelInput,
                           float outputGain = 1.0f)
{
    auto model = createNeuralAmpModel (t.images[size_t (slot)].data, t.images[size_t (slot)].size);
    EXPECT_NE (model, nullptr);
    model->prime (maxBlock);
    std::vector<float> out (modelInput.size());
    model->process (modelInput.data(), out.data(), int (out.size()));
    for (auto& v : out)
        v *= outputGain;
    return out;
}
} // namespace

TEST (ModelSlots, MapAmpAndPedalTypes)
{
    struct Case
    {
        int tone, amp, pedal, first, second;
    };
    const Case cases[] = {
        { 0, 1, 0, 2, -1 }, { 0, 2, 0, 3, -1 }, { 0, 3, 0, 5, -1 }, { 0, 4, 0, 4, -1 }, { 0, 5, 0, 7, -1 },
        { 0, 6, 0, 8, -1 }, { 0, 7, 0, 9, -1 }, { 0, 0, 0, -1, -1 }, { 0, 8, 0, -1, -1 }, { 3, 1, 1, 0, 2 },
        { 6, 1, 1, 1, 2 },  { 6, 0, 4, 10, -1 }, { 9, 3, 5, 11, 5 }, { 0, 2, 6, 12, 3 }, { 0, 2, 2, 3, -1 },
        { 0, 7, 3, 9, -1 }, { 0, 7, 7, 9, -1 },  { 0, 9, 1, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tone " << c.tone << " amp " << c.amp << " pedal " << c.pedal);
        EXPECT_EQ (modelSlotsFor (c.tone, c.amp, c.pedal), std::make_pair (c.first, c.second));
    }
}

TEST (ModelBank, HasModelsForFullAndPedalOnlyBanks)
{
    const TestImages t (4); // slot 4, amp type 4, fails to load
    const ModelBank full (false, t.images);
    EXPECT_FALSE (full.isSlotLoaded (4));
    EXPECT_TRUE (full.isSlotLoaded (6));
    for (int amp : { 1, 2, 3, 5, 6, 7, 8 })
        EXPECT_TRUE (full.hasModelsFor (0, amp, 0)) << amp;
    EXPECT_FALSE (full.hasModelsFor (0, 4, 0));
    EXPECT_FALSE (full.hasModelsFor (0, 0, 0));
    EXPECT_FALSE (full.hasModelsFor (0, 0, 4)); // pedal present, but no amp
    EXPECT_TRUE (full.hasModelsFor (6, 2, 1));
    EXPECT_FALSE (full.hasModelsFor (0, 4, 1));

    const ModelBank pedals (true, t.images);
    for (int k = 0; k < ModelBank::slotCount; ++k)
        EXPECT_EQ (pedals.isSlotLoaded (k), k == 0 || k == 1 || k == 10 || k == 11) << k;
    EXPECT_FALSE (pedals.hasModelsFor (0, 1, 0));
    EXPECT_FALSE (pedals.hasModelsFor (0, 1, 4));
    EXPECT_FALSE (pedals.hasModelsFor (0, 8, 6)); // the compressor slot is not in a pedal bank
    EXPECT_TRUE (pedals.hasModelsFor (0, 8, 5));
}

TEST (ModelBank, PedalOnlyBankServesItsPedals)
{
    const TestImages t;
    ModelBank bank (true, t.images);
    bank.prepare (48000.0, 64);
    for (int pedal : { 1, 4, 5, 6, 2 })
    {
        SCOPED_TRACE (pedal);
        const auto before = rampBuffer (2, 64);
        auto buffer = before;
        bank.processSingle (pedal, buffer, 2.0f, 0.5f, 6);
        const bool served = pedal == 1 || pedal == 4 || pedal == 5;
        EXPECT_EQ (! sameSamples (before, buffer, 0), served);
        EXPECT_EQ (! sameSamples (before, buffer, 1), served);
    }
    auto buffer = rampBuffer (2, 64);
    bank.process (1, buffer, 1.0f);
    EXPECT_TRUE (sameSamples (rampBuffer (2, 64), buffer, 0));
}

TEST (ModelBank, ProcessSingleRunsThePedalWithBothGains)
{
    const TestImages t;
    ModelBank bank (true, t.images);
    bank.prepare (48000.0, 40);
    auto buffer = rampBuffer (2, 40, 1.0f); // +-3: clamps at gain 4
    std::vector<float> expected[2];
    for (int c = 0; c < 2; ++c)
    {
        std::vector<float> in;
        for (int i = 0; i < 40; ++i)
            in.push_back (juce::jlimit (-8.0f, 8.0f, 4.0f * buffer.getSample (c, i)));
        expected[c] = direct (t, 1, 40, in, 0.25f); // tone 6 picks slot 1 for pedal type 1
    }
    bank.processSingle (1, buffer, 4.0f, 0.25f, 6);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ (buffer.getSample (c, i), expected[c][size_t (i)]) << c << " " << i;
}

TEST (ModelBank, BlockLimitAndUnpreparedBank)
{
    const TestImages t;
    ModelBank bank (false, t.images);
    auto unprepared = rampBuffer (2, 8);
    bank.process (1, unprepared, 1.0f);
    EXPECT_TRUE (sameSamples (rampBuffer (2, 8), unprepared, 0));

    bank.prepare (48000.0, 16);
    EXPECT_EQ (bank.getMaxBlock(), 32);
    auto tooLong = rampBuffer (2, 33);
    bank.process (2, tooLong, 1.0f);
    EXPECT_TRUE (sameSamples (rampBuffer (2, 33), tooLong, 0));
    bank.processSingle (4, tooLong, 1.0f, 1.0f, 0);
    EXPECT_TRUE (sameSamples (rampBuffer (2, 33), tooLong, 1));

    auto fits = rampBuffer (2, 32);
    bank.process (2, fits, 1.0f);
    EXPECT_FALSE (sameSamples (rampBuffer (2, 32), fits, 0));

    auto ampZero = rampBuffer (2, 32);
    bank.process (0, ampZero, 1.0f);
    EXPECT_TRUE (sameSamples (rampBuffer (2, 32), ampZero, 0));
}

// Channel c runs instance c of the slot; a third channel is left alone; the input is
// gained and clamped to +-8 on its way in (10.0 reaches the model as 8.0).
TEST (ModelBank, ClampsTheInputAndProcessesTwoOfThreeChannels)
{
    const TestImages t;
    ModelBank bank (false, t.images);
    bank.prepare (48000.0, 16);
    juce::AudioBuffer<float> buffer (3, 24);
    for (int i = 0; i < 24; ++i)
    {
        buffer.setSample (0, i, 10.0f);
        buffer.setSample (1, i, i % 2 == 0 ? -0.3f : 0.7f);
        buffer.setSample (2, i, 10.0f);
    }
    const auto ch0 = direct (t, 4, 32, std::vector<float> (24, 8.0f));
    std::vector<float> in1;
    for (int i = 0; i < 24; ++i)
        in1.push_back (1.5f * (i % 2 == 0 ? -0.3f : 0.7f));
    const auto ch1 = direct (t, 4, 32, in1);

    bank.process (4, buffer, 1.5f); // amp type 4: slot 4; 1.5 x 10 clamps to 8 as well
    for (int i = 0; i < 24; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), ch0[size_t (i)]);
        ASSERT_EQ (buffer.getSample (1, i), ch1[size_t (i)]);
        ASSERT_EQ (buffer.getSample (2, i), 10.0f);
    }

    // Amp type 8 has no model: the gained, clamped input comes back.
    juce::AudioBuffer<float> synth (1, 3);
    synth.setSample (0, 0, 10.0f);
    synth.setSample (0, 1, -0.5f);
    synth.setSample (0, 2, std::nanf (""));
    bank.process (8, synth, 1.0f);
    EXPECT_EQ (synth.getSample (0, 0), 8.0f);
    EXPECT_EQ (synth.getSample (0, 1), -0.5f);
    EXPECT_EQ (synth.getSample (0, 2), 0.0f); // a NaN must not reach a model's rings
}

// A reset (the pedal board's, when a slot's type changes) must leave every model where
// priming left it: restarted from cleared rings a model rings out a transient of its own,
// which a drive pedal behind it turns into a loud burst out of silence.
TEST (ModelBank, ResetReturnsToThePrimedState)
{
    const TestImages t;
    for (const double rate : { 48000.0, 44100.0 })
    {
        ModelBank used (false, t.images), fresh (false, t.images);
        used.prepare (rate, 32);
        fresh.prepare (rate, 32);
        auto dirty = rampBuffer (2, 32, 0.5f);
        used.process (3, dirty, 1.0f);
        used.reset();

        auto afterReset = rampBuffer (2, 32);
        auto afterPrepare = rampBuffer (2, 32);
        used.process (3, afterReset, 1.0f);
        fresh.process (3, afterPrepare, 1.0f);
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE (sameSamples (afterPrepare, afterReset, c)) << rate << " Hz, channel " << c;
    }
    EXPECT_EQ (createNeuralAmpModel (nullptr, 0), nullptr);
}

// Both channels carry the same guitar for a while, then part, then meet again: each
// channel stays exactly what its own model instance gives for that channel's input, at the
// models' rate and inside the rate bridge alike.
TEST (ModelBank, IdenticalChannelsShareOneInstanceWithoutChangingEitherOutput)
{
    const TestImages t;
    const int blocks = 8, block = 32;
    // One block of amp type 1 (slot 2) on both channels.
    const auto run = [] (ModelBank& bank, juce::AudioBuffer<float>& buffer) { bank.process (1, buffer, 1.0f); };
    for (const double rate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        ModelBank bank (false, t.images);
        bank.prepare (rate, block);
        std::vector<float> in[2];
        juce::AudioBuffer<float> out (2, blocks * block);
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, block);
            const bool parted = b == 3 || b == 4;
            for (int i = 0; i < block; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    const int n = b * block + i;
                    const float x = 0.4f * std::sin (0.05f * float (n)) + (parted && c == 1 ? 0.1f : 0.0f);
                    buffer.setSample (c, i, x);
                    in[c].push_back (x);
                }
            run (bank, buffer);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, b * block, buffer, c, 0, block);
        }
        for (int c = 0; c < 2; ++c)
        {
            // The same bank fed this channel's input alone, on one channel.
            ModelBank alone (false, t.images);
            alone.prepare (rate, block);
            std::vector<float> expected;
            for (int b = 0; b < blocks; ++b)
            {
                juce::AudioBuffer<float> buffer (1, block);
                std::copy_n (in[c].data() + b * block, block, buffer.getWritePointer (0));
                run (alone, buffer);
                expected.insert (expected.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            }
            if (rate == 48000.0)
            {
                EXPECT_EQ (expected, direct (t, 2, block, in[c])) << "at the models' rate, the model itself";
            }
            for (int n = 0; n < blocks * block; ++n)
                ASSERT_EQ (out.getSample (c, n), expected[size_t (n)]) << "channel " << c << " sample " << n;
        }
    }
}
