/*
 * Turns a rendered performance into decibel trims for whichever tone the processor currently
 * holds. Rig settings and tone are read afresh from the processor in each step, so the tone must
 * be selected before rendering and left unchanged until measuring is done. The render feeds both
 * the match table and the level readings, and an unreadable level comes back as NaN rather than as
 * an error.
 */
#include "tools/tone_render/ToneLevels.h"

#include "engine/analysis/ProfileAnalyser.h"
#include "library/ToneTable.h"
#include "processor/CaptureLevel.h"
#include "processor/Learning.h"
#include "tools/tone_render/ReferencePerformance.h"

#include <limits>

namespace
{
RigSettings toneSettings (const HarmosineProcessor& processor)
{
    RigSettings settings;
    processor.captureRigSettings (settings);
    return settings;
}
} // namespace

juce::AudioBuffer<float> makeLevelPerformance()
{
    return makeReferencePerformance (toneLevelSampleRate, PerformanceStyle {});
}

juce::AudioBuffer<float> renderToneThroughRig (HarmosineProcessor& processor, const juce::AudioBuffer<float>& performance)
{
    return processor.renderCaptureOffline (performance, performance.getNumSamples(), toneSettings (processor),
                                        processor.currentTone.load());
}

// The buffer carries no sample rate, so the curve is analysed at the processor's; the performance
// must have been made at that same rate.
MatchEqTable referenceMatchTable (const HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered)
{
    const int tone = processor.currentTone.load();
    const auto reference = processor.getReferenceCurve();
    const auto settings = toneSettings (processor);
    // Corrected and designed as learning does, so the matched trims are those a learn gives.
    const auto live = correctCaptureCurve (analyseProfileCurve (rendered, processor.sampleRate, rendered.getNumSamples(),
                                                                "Your guitar"),
                                           toneResourceId (tone), settings, processor.sampleRate);
    if (! reference.valid || ! live.valid)
        return {};
    return designMatchTable (reference, live, processor.sampleRate, matchStyleFor (processor.getParameterValue ("matchStyle")));
}

ToneLevels measureToneLevels (HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered)
{
    const auto selected = toneSettings (processor);
    // The trims are the tone's own; the additive double's extra level is its safety's to take back.
    auto settings = selected;
    // Only this copy loses the additive double; selected keeps it for the comparison further down.
    settings.doublerAdditive = false;
    ToneLevels levels;
    levels.referenceMatch = referenceMatchTable (processor, rendered);
    levels.rawTrimDb = processor.measureCaptureLevel (rendered, settings, MatchEqTable {}, false, &levels.rawHeadroomDb);
    levels.matchedTrimDb = processor.measureCaptureLevel (rendered, settings, levels.referenceMatch, true,
                                                          &levels.matchedHeadroomDb);
    if (selected.doublerAdditive)
    {
        // Both readings go without the match and differ only in doublerAdditive, so their
        // difference is the double's own contribution.
        const auto read = [&] (const RigSettings& s)
        {
            return readCaptureLevel (rendered, processor.sampleRate, processor.blockSize, s, MatchEqTable {}, false,
                                     [] { return false; });
        };
        const auto doubled = read (selected), plain = read (settings);
        levels.additiveDouble = true;
        // Plain at -20 dB and doubled at -17.5 dB give -2.5. A double that reads quieter gives 0,
        // as the safety never boosts, and NaN results if either reading fails.
        levels.doubleSafetyDb = doubled && plain ? std::min (0.0f, plain->levelDb - doubled->levelDb)
                                                 : std::numeric_limits<float>::quiet_NaN();
    }
    return levels;
}

float trimmedLevelDb (HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered, const MatchEqTable& matchTable,
                      bool matchActive)
{
    const auto reading = readCaptureLevel (rendered, processor.sampleRate, processor.blockSize, toneSettings (processor),
                                           matchTable, matchActive, [] { return false; });
    // NaN keeps a failed reading apart from a genuine 0 dB level.
    if (! reading)
        return std::numeric_limits<float>::quiet_NaN();
    // The trim is added arithmetically, not rendered: a -20 dB reading with a 3 dB trim returns
    // -17.
    return reading->levelDb + processor.calibratedOutputTrimDb();
}
