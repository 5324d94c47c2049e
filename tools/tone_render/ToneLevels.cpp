#include "tools/tone_render/ToneLevels.h"

#include "engine/analysis/CurveEqualisers.h"
#include "engine/analysis/MatchEqDesign.h"
#include "engine/analysis/ProfileAnalyser.h"
#include "library/ToneTable.h"
#include "processor/CaptureLevel.h"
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

// The corrections learning applies to the live curve of some tone families, whose references
// were taken after the tone and graphic equalisers.
ProfileCurve correctedLiveCurve (ProfileCurve curve, const juce::String& id, const RigSettings& s, double rate)
{
    if (id == "CKY_96_MainRiff")
        return applyToneEqToCurve (curve, s.eq, rate);
    for (const char* prefix : { "OneV2_", "TeenSpiritV2_", "LibraryV2_", "DIFit_" })
        if (id.startsWith (prefix))
            return applyGraphicEqToCurve (applyToneEqToCurve (curve, s.eq, rate), s.gEq, rate);
    return curve;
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

MatchEqTable referenceMatchTable (const HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered)
{
    const int tone = processor.currentTone.load();
    const auto reference = processor.getReferenceCurve();
    const auto settings = toneSettings (processor);
    const auto live = correctedLiveCurve (analyseProfileCurve (rendered, processor.sampleRate, rendered.getNumSamples(),
                                                               "Your guitar"),
                                          toneResourceId (tone), settings, processor.sampleRate);
    MatchEqTable table;
    if (! reference.valid || ! live.valid)
        return table;
    const int style = processor.getParameterValue ("matchStyle") > 0.5f ? 1 : 0;
    for (int r = 0; r < MatchEqTable::rowCount; ++r)
        designMatchEq (table.gainsDb[r], reference.row (r), live.row (r), processor.sampleRate, style);
    return table;
}

ToneLevels measureToneLevels (HarmosineProcessor& processor, const juce::AudioBuffer<float>& rendered)
{
    const auto selected = toneSettings (processor);
    // The trims are the tone's own; the additive double's extra level is its safety's to take back.
    auto settings = selected;
    settings.doublerAdditive = false;
    ToneLevels levels;
    levels.referenceMatch = referenceMatchTable (processor, rendered);
    levels.rawTrimDb = processor.measureCaptureLevel (rendered, settings, MatchEqTable {}, false, &levels.rawHeadroomDb);
    levels.matchedTrimDb = processor.measureCaptureLevel (rendered, settings, levels.referenceMatch, true,
                                                          &levels.matchedHeadroomDb);
    if (selected.doublerAdditive)
    {
        const auto read = [&] (const RigSettings& s)
        {
            return readCaptureLevel (rendered, processor.sampleRate, processor.blockSize, s, MatchEqTable {}, false,
                                     [] { return false; });
        };
        const auto doubled = read (selected), plain = read (settings);
        levels.additiveDouble = true;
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
    if (! reading)
        return std::numeric_limits<float>::quiet_NaN();
    return reading->levelDb + processor.calibratedOutputTrimDb();
}
