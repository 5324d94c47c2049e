#include "support/ProcessorFixture.h"

#include <cstdlib>
#include <random>

// Minutes of audio block by block, with random block sizes and random moves of every
// parameter: the output must stay finite and within full scale throughout.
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
            const float x = 0.4f * std::sin ((float) t * 0.0144f) * (unit (random) < 0.999f ? 1.0f : 4.0f);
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
}
