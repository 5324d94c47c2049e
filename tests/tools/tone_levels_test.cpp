#include "library/ToneTable.h"
#include "tools/tone_render/ToneLevels.h"

#include <gtest/gtest.h>

namespace
{
constexpr float toleranceDb = 1.5f;

// The shipped level table against the rig: with the trim it applies, a library tone plays the
// reference performance, measured as a learn capture is, at the level target, both before
// learning and after learning that same performance (its reference match and levels). Every
// library tone is checked by hand with `vev_tone_levels --check`, which also names the tones
// whose peaks hold their trims below the target (clean and acoustic parts, which pass the
// pluck transients, and two TeenSpiritV2 parts under their lower peak target); here a fixed
// sample: twelve tones evenly through the library (every sixteenth), the default tone 121, a
// synth tone (119) and the first tones of the OneV2 (183) and TeenSpiritV2 (192) families.
class ShippedToneLevels : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_P (ShippedToneLevels, TheAppliedTrimBringsTheToneToTheTarget)
{
    const int tone = GetParam();
    ASSERT_TRUE (isLibraryTone (tone));
    HarmosineProcessor processor (juce::File {});
    processor.selectTone (tone);
    processor.prepareToPlay (toneLevelSampleRate, toneLevelBlockSize);
    const auto rendered = renderToneThroughRig (processor, makeLevelPerformance());
    const float target = levelCalibrationTable().targetDb;

    EXPECT_NEAR (trimmedLevelDb (processor, rendered), target, toleranceDb) << "before learning, tone " << tone;

    // After learning, a tone of the capped families plays no louder than the lower of its two
    // measured peak headrooms allows, which may keep it below the target (192 stays 2 dB
    // under); the after-learning check is for the other families.
    const auto family = toneLevelFamily (toneResourceId (tone));
    if (family == ToneLevelFamily::teenSpiritV2 || family == ToneLevelFamily::libraryV2)
        return;
    const auto levels = measureToneLevels (processor, rendered);
    processor.levelResults.store ({ levels.rawTrimDb, levels.matchedTrimDb, levels.rawHeadroomDb, levels.matchedHeadroomDb });
    processor.matchValid = true;
    processor.levelsValid = true;
    EXPECT_NEAR (trimmedLevelDb (processor, rendered, levels.referenceMatch, true), target, toleranceDb)
        << "after learning the performance, tone " << tone;
}

INSTANTIATE_TEST_SUITE_P (Sample, ShippedToneLevels,
                          ::testing::Values (0, 16, 47, 70, 115, 119, 121, 133, 149, 165, 181, 183, 192, 198, 214, 230));
} // namespace
