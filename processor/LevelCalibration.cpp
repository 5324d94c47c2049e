/*
 * Works out how many decibels a tone's output is raised or lowered. Three embedded JSON documents
 * are parsed once into a table with a record per tone, and entries that fail a check are skipped
 * so that the defaults stay. The free functions toneTrimDb and calibratedOutputTrimDb combine a
 * record with the measured levels, the match amount and the output controls; the processor's
 * methods of the same names gather those inputs from its atomics. The level trims must be read
 * before the other two documents, because that step replaces whole records and sets the diFit mark
 * that the listening levels depend on.
 */
#include "processor/LevelCalibration.h"

#include "processor/HarmosineProcessor.h"

#include "VevudururResources.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// A number the entry carries under key; nothing when the key is absent or not a finite number.
std::optional<float> finiteNumber (const juce::var& entry, const juce::Identifier& key)
{
    const auto& value = entry[key];
    // The type is tested first because juce::var would also convert a boolean or a string such as
    // "3" to a number.
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return std::nullopt;
    const auto number = static_cast<double> (value);
    if (! std::isfinite (number))
        return std::nullopt;
    return (float) number;
}

// Like finiteNumber, but an absent key gives the fallback; a key that holds no finite number
// gives nothing, so the entry is skipped rather than read as the fallback.
std::optional<float> numberOr (const juce::var& entry, const juce::Identifier& key, float fallback)
{
    if (! entry.hasProperty (key))
        return fallback;
    return finiteNumber (entry, key);
}

// Both ends are included, and a missing value counts as outside, so callers may dereference after
// a true result.
bool within (const std::optional<float>& value, float low, float high) noexcept
{
    return value.has_value() && *value >= low && *value <= high;
}

// A tone index the entry names: a whole number inside the tone table.
std::optional<int> toneIndex (const juce::var& entry)
{
    const auto number = finiteNumber (entry, "index");
    // The range is tested while the number is still a float, since converting one that doesn't fit
    // an int is undefined. An index of 12.5 is refused, not rounded down.
    if (! number || *number != std::floor (*number) || *number < 0.0f || *number >= (float) toneCount)
        return std::nullopt;
    return (int) *number;
}

const juce::Array<juce::var>* arrayOf (const juce::var& document, const juce::Identifier& key)
{
    // Null when the key is absent, holds something other than an array, or the document didn't
    // parse; the readers then leave the table as it is. The array belongs to the document and must
    // not outlive it.
    return document[key].getArray();
}

juce::String embeddedText (const char* data, int size)
{
    return juce::String::fromUTF8 (data, size);
}

void readLevelTrims (LevelCalibrationTable& table, const juce::var& document, const LevelCalibrationTones& tones)
{
    if (const auto target = finiteNumber (document, "targetDb"); within (target, -70.0f, -30.0f))
        table.targetDb = *target;

    const auto* entries = arrayOf (document, "tones");
    if (entries == nullptr)
        return;
    for (const auto& entry : *entries)
    {
        const auto index = toneIndex (entry);
        if (! index)
            continue;
        const auto& tone = tones[(size_t) *index];
        // Song and name must both agree with the tone table, so an entry whose index has shifted
        // to another tone is dropped instead of applied to the wrong one.
        if (! tone.library || ! entry["song"].isString() || ! entry["name"].isString()
            || entry["song"].toString() != tone.song || entry["name"].toString() != tone.name)
            continue;

        const auto family = toneLevelFamily (tone.resourceId);
        // The same limits as in clampTrimDb, but here a value outside them rejects the entry
        // instead of being pulled in.
        const float low = family == ToneLevelFamily::diFit ? -60.0f : -30.0f;
        const float high = family == ToneLevelFamily::diFit ? 72.0f : 18.0f;
        const auto raw = finiteNumber (entry, "rawTrimDb");
        const auto matched = finiteNumber (entry, "matchedTrimDb");
        const auto always = numberOr (entry, "alwaysTrimDb", 0.0f);
        if (! within (raw, low, high) || ! within (matched, low, high) || ! within (always, -30.0f, 0.0f))
            continue;

        const auto eqGain = finiteNumber (entry, "referenceEqGainDb");
        LevelCalibrationRecord record;
        record.rawTrimDb = *raw;
        record.matchedTrimDb = *matched;
        record.referenceEqGainDb = eqGain.value_or (0.0f);
        // Keeps an absent gain apart from a real 0 dB, because toneTrimDb picks a different
        // calculation when the reference gain is known.
        record.hasReferenceEqGain = eqGain.has_value();
        record.alwaysTrimDb = *always;
        record.diFit = family == ToneLevelFamily::diFit;
        if (family == ToneLevelFamily::libraryV2)
        {
            const auto boost = numberOr (entry, "playbackBoostDb", 0.0f);
            // Without a ceiling of its own, the tone is held to its always-on trim until levels
            // have been measured.
            const auto ceiling = numberOr (entry, "unlearnedCeilingTrimDb", *always);
            // Boost and ceiling are taken together or not at all; if one is out of range, the rest
            // of the entry still counts.
            if (within (boost, 0.0f, 10.0f) && within (ceiling, -30.0f, 18.0f))
            {
                record.playbackBoostDb = *boost;
                record.unlearnedCeilingTrimDb = *ceiling;
            }
        }
        // The whole record is replaced, so of two valid entries with the same index the later one
        // wins.
        table.records[(size_t) *index] = record;
    }
}

void readReferenceDoubles (LevelCalibrationTable& table, const juce::var& document, const LevelCalibrationTones& tones)
{
    const auto* rows = arrayOf (document, "rows");
    if (rows == nullptr)
        return;
    for (const auto& row : *rows)
    {
        const auto mix = finiteNumber (row, "mix");
        const auto safety = numberOr (row, "outputSafetyDb", 0.0f);
        const auto reference = row["reference"].toString();
        // A missing safety value counts as 0 dB, but one that is present and unreadable skips the
        // row.
        if (! mix || ! safety || reference.isEmpty())
            continue;
        // The loop goes on after a hit, because several tones may share one resource and each
        // needs the values.
        for (size_t j = 0; j < tones.size(); ++j)
            if (tones[j].resourceId == reference)
            {
                // Clamped, not rejected: a mix of 1.4 becomes 1, and a safety of +2 dB becomes 0,
                // so the safety value can only lower the output.
                table.records[j].doubleMix = juce::jlimit (0.0f, 1.0f, *mix);
                table.records[j].doubleSafetyDb = juce::jlimit (-12.0f, 0.0f, *safety);
            }
    }
}

void readDiListeningLevels (LevelCalibrationTable& table, const juce::var& document, const LevelCalibrationTones& tones)
{
    const auto* entries = arrayOf (document, "tones");
    if (entries == nullptr)
        return;
    for (const auto& entry : *entries)
    {
        const auto index = toneIndex (entry);
        if (! index)
            continue;
        auto& record = table.records[(size_t) *index];
        // The diFit mark comes from readLevelTrims, so a tone whose trim entry was refused gets no
        // listening level either.
        if (! record.diFit || entry["reference"].toString() != tones[(size_t) *index].resourceId)
            continue;
        const auto lift = finiteNumber (entry, "outputLiftDb");
        const auto peak = finiteNumber (entry, "songPeakAtOutputZeroDb");
        if (within (lift, 0.0f, 6.0f) && within (peak, -60.0f, 0.0f))
        {
            record.outputLiftDb = *lift;
            record.songPeakAtOutputZeroDb = *peak;
        }
    }
}
} // namespace

LevelCalibrationTones toneTableLevelCalibrationTones()
{
    LevelCalibrationTones tones;
    for (int tone = 0; tone < toneCount; ++tone)
        tones[(size_t) tone] = { isLibraryTone (tone), getToneSongName (tone), getToneName (tone), toneResourceId (tone) };
    return tones;
}

LevelCalibrationTable parseLevelCalibrationTable (const juce::String& levelTrimsJson, const juce::String& referenceDoublesJson,
                                                  const juce::String& diListeningLevelsJson, const LevelCalibrationTones& tones)
{
    LevelCalibrationTable table;
    readLevelTrims (table, juce::JSON::parse (levelTrimsJson), tones);
    readReferenceDoubles (table, juce::JSON::parse (referenceDoublesJson), tones);
    readDiListeningLevels (table, juce::JSON::parse (diListeningLevelsJson), tones);
    return table;
}

const LevelCalibrationTable& levelCalibrationTable()
{
    namespace VR = VevudururResources;
    // A function-local static is built once, even if threads race for it. The first call parses
    // the documents and allocates; later calls only return the reference.
    static const LevelCalibrationTable table = parseLevelCalibrationTable (
        embeddedText (VR::ToneLevelTrims_json, VR::ToneLevelTrims_jsonSize),
        embeddedText (VR::ReverbCompanions_json, VR::ReverbCompanions_jsonSize),
        embeddedText (VR::DIListeningLevels_json, VR::DIListeningLevels_jsonSize));
    return table;
}

float toneLevelTrimDb (int tone, bool matched)
{
    if (tone < 0 || tone >= toneCount)
        return 0.0f;
    const auto& record = levelCalibrationTable().records[(size_t) tone];
    return matched ? record.matchedTrimDb : record.rawTrimDb;
}

ToneLevelFamily toneLevelFamily (const juce::String& resourceId) noexcept
{
    if (resourceId.startsWith ("DIFit_"))
        return ToneLevelFamily::diFit;
    if (resourceId.startsWith ("LibraryV2_"))
        return ToneLevelFamily::libraryV2;
    if (resourceId.startsWith ("TeenSpiritV2_"))
        return ToneLevelFamily::teenSpiritV2;
    return ToneLevelFamily::ordinary;
}

// The ordinary family leaves the switch for the shared return below. With no default label, a
// compiler can warn when a new family isn't handled.
float peakTargetDb (ToneLevelFamily family) noexcept
{
    switch (family)
    {
        case ToneLevelFamily::libraryV2:
        case ToneLevelFamily::diFit: return -25.0f;
        case ToneLevelFamily::teenSpiritV2: return -33.0f;
        case ToneLevelFamily::ordinary: break;
    }
    return -27.0f;
}

float clampTrimDb (float trimDb, ToneLevelFamily family) noexcept
{
    return family == ToneLevelFamily::diFit ? juce::jlimit (-60.0f, 72.0f, trimDb) : juce::jlimit (-30.0f, 18.0f, trimDb);
}

// Chooses among three calculations: DI-fit tones, tones with a playback boost, and the rest. In
// each, the match amount moves the trim from its unmatched to its matched value, and measured
// levels refine or cap the result. Outside song mode, or for a tone not from the library, the trim
// is 0 dB.
float toneTrimDb (const LevelCalibrationRecord& r, const ToneTrimConditions& c) noexcept
{
    if (! c.songMode || ! c.libraryTone)
        return 0.0f;

    // Measurements count only together with a valid match; without both flags the contents of
    // c.measured have no effect on the result.
    const bool levels = c.matchValid && c.levelsValid;
    const float a = juce::jlimit (0.0f, 1.0f, c.amount);
    const auto& m = c.measured;
    // The trims compensate loudness, so the louder signal has the lower trim: raw -4 and matched
    // -10 mean that the match adds 6 dB.
    const float measuredEqGain = m.rawTrimDb - m.matchedTrimDb;
    const float lowestHeadroom = std::min (m.rawHeadroomDb, m.matchedHeadroomDb);

    if (r.diFit)
    {
        float t = r.rawTrimDb;
        if (levels)
        {
            const float headroomDrop = m.rawHeadroomDb - m.matchedHeadroomDb;
            // In effect the largest of the headroom lost, the gain added and zero, so a match that
            // makes the tone quieter never raises the trim through this term.
            const float drop = measuredEqGain > 0.0f ? std::max (headroomDrop, measuredEqGain) : std::max (headroomDrop, 0.0f);
            // With a raw trim of 20, a matched trim of 18, a drop of 6 and an amount of 0.5, this
            // gives 20 - 1 - 3 = 16. The next line lowers it further if the smaller headroom is
            // below 16.
            t = r.rawTrimDb + (r.matchedTrimDb - r.rawTrimDb) * a - drop * a;
            t = std::min (t, lowestHeadroom);
        }
        return juce::jlimit (-60.0f, 72.0f, t);
    }

    if (r.playbackBoostDb > 0.0f)
    {
        const float ceiling = levels ? lowestHeadroom : r.unlearnedCeilingTrimDb;
        float base = r.alwaysTrimDb;
        if (c.levelMatching)
        {
            // How far the player's match differs from the reference in gain; zero when nothing was
            // measured. A measured 7 against a reference 5 lowers the matched end by 2 dB.
            const float delta = (levels ? measuredEqGain : r.referenceEqGainDb) - r.referenceEqGainDb;
            const float weight = c.matchValid ? a : 0.0f;
            base = r.rawTrimDb + (r.matchedTrimDb - delta - r.rawTrimDb) * weight;
        }
        // The ceiling is applied after the boost, so the boost can't push the trim past it: a base
        // of -6 with a boost of 3 gives -3, but a ceiling of -5 keeps it at -5.
        return juce::jlimit (-30.0f, 18.0f, std::min (ceiling, base + r.playbackBoostDb));
    }

    const bool capped = c.family == ToneLevelFamily::teenSpiritV2 || c.family == ToneLevelFamily::libraryV2;
    // With level matching off the fixed trim is used; for the two capped families, measured
    // headroom and 0 dB may lower it but never raise it.
    if (! c.levelMatching)
        return capped && levels ? std::min ({ 0.0f, lowestHeadroom, r.alwaysTrimDb }) : r.alwaysTrimDb;

    float start = r.rawTrimDb, end = r.matchedTrimDb;
    // With a known reference gain only the matched end is adjusted and the raw end stays as in the
    // table: matched -6, reference 3 and measured 5 give -8, or the matched headroom if that is
    // lower. Without one, both ends come from the measurement.
    if (levels && r.hasReferenceEqGain)
        end = juce::jlimit (-30.0f, 18.0f,
                            std::min (m.matchedHeadroomDb, r.matchedTrimDb - (measuredEqGain - r.referenceEqGainDb)));
    else if (levels)
    {
        start = m.rawTrimDb;
        end = m.matchedTrimDb;
    }
    // Linear in decibels: from 2 to -6 at an amount of 0.25 gives 0. Without a valid match the
    // amount is ignored and the start is used.
    float t = c.matchValid ? start + (end - start) * a : start;
    if (capped && levels)
        t = std::min (t, lowestHeadroom);
    // A negative always-on trim acts as an upper limit here, while 0 means that there is none.
    if (r.alwaysTrimDb < 0.0f)
        t = std::min (t, r.alwaysTrimDb);
    return t;
}

float calibratedOutputTrimDb (const LevelCalibrationRecord& r, const ToneTrimConditions& c, const OutputTrimControls& controls) noexcept
{
    float t = toneTrimDb (r, c);
    if (! c.songMode || ! c.libraryTone)
        return t;

    if (controls.doublerAdditive)
    {
        // Scales the safety cut by the doubler's position on a logarithmic curve. At the reference
        // mix k is 1 and the cut applies in full; at a mix of 0.5 a doubler of 1 gives about 1.71,
        // so -3 dB becomes about -5.1. A mix of 0 would divide by log 1, which is zero, hence the
        // separate case.
        const float k = r.doubleMix <= 0.0f ? 0.0f
                                             : std::log (1.0f + juce::jlimit (0.0f, 1.0f, controls.doubler)) / std::log (1.0f + r.doubleMix);
        t += k * r.doubleSafetyDb;
    }
    if (r.outputLiftDb > 0.0f)
    {
        // Room left below -1 dB once the song's peak, the output control and any input boost are
        // counted; a lowered input earns no extra room. A peak of -6, output of 2 and input of 1
        // leave 2 dB, so a lift of 4 is cut to 2.
        float headroom = -1.0f - r.songPeakAtOutputZeroDb - controls.output - std::max (controls.input, 0.0f);
        // The measured headroom is reduced by the trim so far, doubler cut included, because the
        // lift comes on top of it.
        if (c.matchValid && c.levelsValid)
            headroom = std::min (headroom, std::min (c.measured.rawHeadroomDb, c.measured.matchedHeadroomDb) - t - controls.output);
        // Negative headroom only withholds the lift; it doesn't lower the trim.
        if (headroom >= 0.0f)
            t += std::min (r.outputLiftDb, headroom);
    }
    return t;
}

void LevelMatchResults::store (const LevelMeasurements& measured) noexcept
{
    measuredRawTrimDb.exchange (measured.rawTrimDb);
    measuredMatchedTrimDb.exchange (measured.matchedTrimDb);
    rawHeadroomDb.exchange (measured.rawHeadroomDb);
    matchedHeadroomDb.exchange (measured.matchedHeadroomDb);
}

LevelMeasurements LevelMatchResults::load() const noexcept
{
    return { measuredRawTrimDb.load(), measuredMatchedTrimDb.load(), rawHeadroomDb.load(), matchedHeadroomDb.load() };
}

//==============================================================================
ToneTrimConditions HarmosineProcessor::toneTrimConditions (int tone, bool songMode) const noexcept
{
    // The index isn't checked here, so a caller must clamp it to the tone table first, as both
    // trim methods below do.
    const auto& facts = toneFacts[(size_t) tone];
    ToneTrimConditions c;
    c.songMode = songMode;
    c.libraryTone = facts.library;
    c.family = facts.levelFamily;
    c.levelMatching = levelMatching.load();
    c.matchValid = matchValid.load();
    c.levelsValid = levelsValid.load();
    c.amount = RigParameters::read (rigParameters.amount);
    c.measured = levelResults.load();
    return c;
}

float HarmosineProcessor::toneTrimDb() const noexcept
{
    const int tone = juce::jlimit (0, toneCount - 1, currentTone.load());
    // The leading :: is needed because the member of the same name hides the free function. Song
    // mode is simply the absence of amp mode.
    return ::toneTrimDb (levelCalibrationTable().records[(size_t) tone], toneTrimConditions (tone, ! ampMode.load()));
}

float HarmosineProcessor::calibratedOutputTrimDb() const noexcept
{
    return calibratedOutputTrimDb (! ampMode.load(), currentTone.load());
}

// Takes mode and tone as arguments, so the trim can be worked out for a tone other than the
// current one; the controls and measurements are still the present ones.
float HarmosineProcessor::calibratedOutputTrimDb (bool songMode, int currentToneIndex) const noexcept
{
    using P = RigParameters;
    const auto& p = rigParameters;
    const int tone = juce::jlimit (0, toneCount - 1, currentToneIndex);
    const OutputTrimControls controls { P::read (p.doublerAdditive) >= 0.5f, P::read (p.doubler), P::read (p.output),
                                        P::read (p.input) };
    return ::calibratedOutputTrimDb (levelCalibrationTable().records[(size_t) tone], toneTrimConditions (tone, songMode), controls);
}

juce::var levelDiagnosticsJson (const HarmosineProcessor& processor)
{
    // Loaded once, so that the reported gain is exactly the difference of the two reported trims.
    const auto measured = processor.levelResults.load();
    auto* object = new juce::DynamicObject();
    object->setProperty ("ready", processor.levelsValid.load());
    object->setProperty ("rawTrimDb", measured.rawTrimDb);
    object->setProperty ("matchedTrimDb", measured.matchedTrimDb);
    object->setProperty ("eqGainDb", measured.rawTrimDb - measured.matchedTrimDb);
    object->setProperty ("headroomDb", measured.matchedHeadroomDb);
    object->setProperty ("appliedTrimDb", processor.calibratedOutputTrimDb());
    // The juce::var takes shared ownership of the object by reference count, so nothing here
    // deletes it.
    return juce::var (object);
}
