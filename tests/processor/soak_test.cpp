#include "support/ProcessorFixture.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>
#include <random>

namespace
{
// Back to where a fresh processor starts: every parameter at its default, song mode, and the
// default tone chosen as the constructor chooses it.
void resetToDefaultTone (HarmosineProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    processor.ampMode = false;
    processor.ampVoice = 0;
    processor.chooseDefaultTone();
}

// Plays `seconds` of silence, then returns one second of the processor's answer to a note.
std::vector<float> playNoteAfterSilence (HarmosineProcessor& processor, int seconds)
{
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    for (int b = 0; b < seconds * 100; ++b)
    {
        block.clear();
        processor.processBlock (block, midi);
    }
    std::vector<float> out;
    for (int b = 0; b < 100; ++b)
    {
        for (int i = 0; i < 480; ++i)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, 0.3f * std::exp (-0.00005f * (float) (b * 480 + i)) * std::sin (0.0144f * (float) (b * 480 + i)));
        processor.processBlock (block, midi);
        for (int i = 0; i < 480; ++i)
            out.push_back (block.getSample (0, i));
    }
    return out;
}
} // namespace

// Minutes of audio block by block, with random block sizes, random moves of every
// parameter and now and then a non-finite input sample: the output must stay finite and
// within full scale throughout, and afterwards the default tone must sound as it does on a
// fresh processor (nothing stuck inside the rig).
TEST_F (ProcessorFixture, RandomParametersAndBlockSizesForMinutesStayFiniteAndWithinFullScale)
{
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    std::mt19937 random (20261231);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto& parameters = processor->getParameters();

    juce::AudioBuffer<float> block (2, 2048);
    juce::MidiBuffer midi;
    // Two and a half minutes of audio; the sanitizer run asks for less through VEV_SOAK_SECONDS.
    const char* seconds = std::getenv ("VEV_SOAK_SECONDS");
    const int64_t totalSamples = 48000LL * (seconds != nullptr ? std::max (1, std::atoi (seconds)) : 150);
    int64_t t = 0;
    int64_t badSamples = 0;
    while (t < totalSamples)
    {
        if (unit (random) < 0.2f)
            for (int moves = 0; moves < 6; ++moves)
                parameters[(int) (unit (random) * (float) (parameters.size() - 1))]->setValueNotifyingHost (unit (random));
        if (unit (random) < 0.01f)
            processor->ampMode = ! processor->ampMode.load();
        processor->currentTone = (int) (unit (random) * 230.0f);

        const int n = 1 + (int) (unit (random) * 2047.0f);
        block.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i, ++t)
        {
            const float u = unit (random);
            const float x = u < 0.999f ? 0.4f * std::sin ((float) t * 0.0144f)
                          : u < 0.99999f ? 1.6f * std::sin ((float) t * 0.0144f)
                                         : std::numeric_limits<float>::quiet_NaN();
            block.setSample (0, i, x);
            block.setSample (1, i, x * 0.8f);
        }
        processor->processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float y = block.getSample (c, i);
                badSamples += (! std::isfinite (y) || std::abs (y) > 0.98f) ? 1 : 0;
            }
    }
    EXPECT_EQ (badSamples, 0);

    // Ten seconds of silence let every tail die away on both.
    resetToDefaultTone (*processor);
    const auto recovered = playNoteAfterSilence (*processor, 10);
    auto fresh = std::make_unique<HarmosineProcessor> (juce::File());
    resetToDefaultTone (*fresh); // a fresh processor starts on the first listed tone's rig
    fresh->setPlayConfigDetails (2, 2, 48000.0, 512);
    fresh->prepareToPlay (48000.0, 512);
    const auto expected = playNoteAfterSilence (*fresh, 10);
    double difference = 0.0, level = 0.0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        difference += std::pow (recovered[i] - expected[i], 2.0);
        level += std::pow (expected[i], 2.0);
    }
    ASSERT_GT (level, 0.0);
    EXPECT_LT (10.0 * std::log10 (difference / level), -60.0) << "the rig does not sound as a fresh one";
}
