/*
 * Checks how a tone's output trim in dB is worked out. A table of records, conditions and controls
 * goes through toneTrimDb and calibratedOutputTrimDb, where the second adds the doubler and DI
 * lift terms to the first. Made-up JSON documents then show which entries
 * parseLevelCalibrationTable takes into the per-tone records and which leave the defaults. The
 * last tests use the library's own tones and the fixture's processor, whose current tone has to be
 * set before a snapshot or the diagnostics are read.
 */
#include "processor/LevelCalibration.h"
#include "support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using Family = ToneLevelFamily;

// Reference rig trims 4 (raw) and 2 (matched), a reference match that cost 1.5 dB.
LevelCalibrationRecord ordinaryRecord()
{
    LevelCalibrationRecord r;
    r.rawTrimDb = 4.0f;
    r.matchedTrimDb = 2.0f;
    r.referenceEqGainDb = 1.5f;
    r.hasReferenceEqGain = true;
    return r;
}

// The player's capture measured 5 dB (raw) and 2.5 dB (matched): its match cost 2.5 dB.
ToneTrimConditions learned (float amount = 1.0f)
{
    ToneTrimConditions c;
    c.matchValid = true;
    c.levelsValid = true;
    c.amount = amount;
    // In order: raw trim, matched trim, raw headroom, matched headroom. The match cost is raw
    // minus matched, 5 - 2.5 = 2.5 dB, which is 1 dB more than the reference match in
    // ordinaryRecord.
    c.measured = { 5.0f, 2.5f, 8.0f, 6.0f };
    return c;
}

// Neither the match nor the levels are valid here. Rows built on this also lean on the other
// defaults: song mode, a library tone, level matching on and the full match amount.
ToneTrimConditions unlearned()
{
    return {};
}

// toneTrim is the trim of the tone alone and outputTrim adds the doubler and DI lift, so the two
// differ only in rows that test those terms.
struct TrimCase
{
    const char* what;
    LevelCalibrationRecord record;
    ToneTrimConditions conditions;
    OutputTrimControls controls;
    float toneTrim, outputTrim;
};

// Works on a copy, so a row can alter one field while the shared base keeps its values for the
// other rows.
template <typename Change>
LevelCalibrationRecord with (LevelCalibrationRecord r, Change change)
{
    change (r);
    return r;
}

template <typename Change>
ToneTrimConditions with (ToneTrimConditions c, Change change)
{
    change (c);
    return c;
}

// For an ordinary tone the match amount moves the trim from raw towards an end point. Without
// levels that is the matched trim, so half the amount gives 4 + 0.5 * (2 - 4) = 3. With levels it
// is 2 + (1.5 - 2.5) = 1, and half the amount gives 4 + 0.5 * (1 - 4) = 2.5.
std::vector<TrimCase> trimCases()
{
    const auto ordinary = ordinaryRecord();
    // The doubler term equals the safety at the record's own mix and follows log (1 + mix). At mix
    // 1 it is -2 * log (2) / log (1.3), about -5.28 dB, which takes the trim from 4 to about
    // -1.28.
    const auto doubled = with (ordinary, [] (auto& r) { r.doubleMix = 0.3f; r.doubleSafetyDb = -2.0f; });
    // Once learned, a DI-fit tone loses the larger of two drops from its matched trim. Headrooms
    // of 30 and 28 drop by 2 and the match costs 2.5, so 18 - 2.5 = 15.5. With the plain learned
    // headrooms of 8 and 6, the same 15.5 is held down to 6.
    const auto diFit = with (ordinary, [] (auto& r) { r.diFit = true; r.rawTrimDb = 20.0f; r.matchedTrimDb = 18.0f; });
    // Before learning the trim is 4 + 4 = 8, under the unlearned ceiling of 10. After learning it
    // is 1 + 4 = 5, and the lower measured headroom becomes the ceiling. The limit of 18 holds
    // even below a higher ceiling: 16 + 8 = 24 with a ceiling of 25 still gives 18.
    const auto boosted = with (ordinary, [] (auto& r) { r.playbackBoostDb = 4.0f; r.unlearnedCeilingTrimDb = 10.0f; });
    // Before learning, the lift may bring the song's peak up to -1 dB. A peak of -10 leaves room
    // for all 3 dB, -2 leaves 1 dB, and -0.5 leaves none, where the lift stays at 0 instead of
    // becoming a cut. After learning, 15.6 - 15.5 leaves 0.1 dB.
    const auto lifted = with (diFit, [] (auto& r) { r.outputLiftDb = 3.0f; r.songPeakAtOutputZeroDb = -10.0f; });
    // This family is a capped tone. With levels, the raw headroom holds the trim down even at the
    // full match amount, so -1 wins over the end point of 1.
    const auto teen = [] (ToneTrimConditions c) { c.family = Family::teenSpiritV2; return c; };
    // With level matching off the learned trims do not count: an ordinary tone gets its
    // always-trim, and a capped tone with levels gets the lowest of 0 and its headrooms.
    const auto off = [] (ToneTrimConditions c) { c.levelMatching = false; return c; };
    const OutputTrimControls noControls;
    const OutputTrimControls doublerAtMix { true, 0.3f, 0.0f, 0.0f };

    // The first two rows keep learned levels and an additive doubler, so their zeros come from
    // songMode and libraryTone alone. A negative always-trim is only a cap: -3 pulls a raw 4 down
    // to -3 but leaves a raw -5 alone.
    return {
        { "amp studio", doubled, with (learned(), [] (auto& c) { c.songMode = false; }), doublerAtMix, 0.0f, 0.0f },
        { "a tone the library does not list", doubled, with (learned(), [] (auto& c) { c.libraryTone = false; }),
          doublerAtMix, 0.0f, 0.0f },

        // Ordinary tones, level matching on.
        { "before learning: the raw trim", ordinary, unlearned(), noControls, 4.0f, 4.0f },
        { "a match without levels moves to the matched trim", ordinary,
          with (unlearned(), [] (auto& c) { c.matchValid = true; }), noControls, 2.0f, 2.0f },
        { "half the match amount goes half way", ordinary,
          with (unlearned(), [] (auto& c) { c.matchValid = true; c.amount = 0.5f; }), noControls, 3.0f, 3.0f },
        { "levels correct the matched trim by the capture's extra match cost", ordinary, learned(), noControls,
          1.0f, 1.0f },
        { "the amount is clamped to 0..1", ordinary, learned (3.0f), noControls, 1.0f, 1.0f },
        { "levels at half amount", ordinary, learned (0.5f), noControls, 2.5f, 2.5f },
        { "the matched headroom limits the end point", ordinary,
          with (learned(), [] (auto& c) { c.measured.matchedHeadroomDb = 0.5f; }), noControls, 0.5f, 0.5f },
        { "without a reference EQ gain the measured trims are used", with (ordinary, [] (auto& r) { r.hasReferenceEqGain = false; }),
          learned(), noControls, 2.5f, 2.5f },
        { "a negative always-trim caps", with (ordinary, [] (auto& r) { r.alwaysTrimDb = -3.0f; }), unlearned(), noControls,
          -3.0f, -3.0f },
        { "an always-trim above the trim does not lift it",
          with (ordinary, [] (auto& r) { r.alwaysTrimDb = -3.0f; r.rawTrimDb = -5.0f; }), unlearned(), noControls, -5.0f,
          -5.0f },

        // Level matching off.
        { "off: the always-trim", with (ordinary, [] (auto& r) { r.alwaysTrimDb = -3.0f; }), off (learned()), noControls,
          -3.0f, -3.0f },
        { "off, capped with levels: no more than 0", ordinary, off (teen (learned())), noControls, 0.0f, 0.0f },
        { "off, capped with levels: the lowest headroom",
          ordinary, off (teen (with (learned(), [] (auto& c) { c.measured.rawHeadroomDb = -2.0f; }))), noControls, -2.0f, -2.0f },
        { "off, capped without levels: the always-trim", with (ordinary, [] (auto& r) { r.alwaysTrimDb = -1.0f; }),
          off (teen (unlearned())), noControls, -1.0f, -1.0f },

        // Capped tones, level matching on.
        { "capped with levels: the headroom caps", ordinary,
          teen (with (learned(), [] (auto& c) { c.measured.rawHeadroomDb = -1.0f; })), noControls, -1.0f, -1.0f },
        { "capped without levels: the raw trim", ordinary, teen (unlearned()), noControls, 4.0f, 4.0f },

        // DI-fit tones.
        { "DI-fit before learning", diFit, unlearned(), noControls, 20.0f, 20.0f },
        { "DI-fit clamps to 72", with (diFit, [] (auto& r) { r.rawTrimDb = 80.0f; }), unlearned(), noControls, 72.0f, 72.0f },
        { "DI-fit clamps to -60", with (diFit, [] (auto& r) { r.rawTrimDb = -70.0f; }), unlearned(), noControls, -60.0f, -60.0f },
        { "DI-fit learned: the larger of headroom drop and match cost comes off",
          diFit, with (learned(), [] (auto& c) { c.measured.rawHeadroomDb = 30.0f; c.measured.matchedHeadroomDb = 28.0f; }),
          noControls, 15.5f, 15.5f },
        { "DI-fit learned with a match that added level: only the headroom drop",
          diFit, with (learned(), [] (auto& c) { c.measured = { 2.0f, 3.0f, 30.0f, 27.0f }; }), noControls, 15.0f, 15.0f },
        { "DI-fit learned: never above the headroom", diFit, learned(), noControls, 6.0f, 6.0f },

        // Boosted tones.
        { "boosted before learning: raw plus boost", boosted, unlearned(), noControls, 8.0f, 8.0f },
        { "boosted before learning: the unlearned ceiling", with (boosted, [] (auto& r) { r.unlearnedCeilingTrimDb = 5.0f; }),
          unlearned(), noControls, 5.0f, 5.0f },
        { "boosted learned: the match corrected by the capture's extra match cost, plus boost", boosted, learned(),
          noControls, 5.0f, 5.0f },
        { "boosted learned: the measured headroom is the ceiling", boosted,
          with (learned(), [] (auto& c) { c.measured.rawHeadroomDb = 3.0f; c.measured.matchedHeadroomDb = 4.0f; }),
          noControls, 3.0f, 3.0f },
        { "boosted with level matching off: always-trim plus boost", boosted, off (unlearned()), noControls, 4.0f, 4.0f },
        { "boosted: never above 18",
          with (boosted, [] (auto& r) { r.rawTrimDb = 16.0f; r.playbackBoostDb = 8.0f; r.unlearnedCeilingTrimDb = 25.0f; }),
          unlearned(), noControls, 18.0f, 18.0f },

        // Output terms.
        { "doubler at the record's mix: exactly the safety", doubled, unlearned(), doublerAtMix, 4.0f, 2.0f },
        { "doubler at 0: nothing", doubled, unlearned(), { true, 0.0f, 0.0f, 0.0f }, 4.0f, 4.0f },
        { "doubler above the mix: more than the safety", doubled, unlearned(), { true, 1.0f, 0.0f, 0.0f }, 4.0f,
          4.0f - 2.0f * std::log (2.0f) / std::log (1.3f) },
        { "doubler not additive: nothing", doubled, unlearned(), { false, 0.3f, 0.0f, 0.0f }, 4.0f, 4.0f },
        { "a record without a double: nothing", ordinary, unlearned(), doublerAtMix, 4.0f, 4.0f },
        { "DI lift with room: the whole lift", lifted, unlearned(), { false, 0.0f, -9.0f, 2.0f }, 20.0f, 23.0f },
        { "DI lift limited by the headroom", with (lifted, [] (auto& r) { r.songPeakAtOutputZeroDb = -2.0f; }), unlearned(),
          noControls, 20.0f, 21.0f },
        { "DI lift with no headroom: none", with (lifted, [] (auto& r) { r.songPeakAtOutputZeroDb = -0.5f; }), unlearned(),
          noControls, 20.0f, 20.0f },
        { "DI lift after learning: only the measured headroom left above the trim",
          lifted, with (learned(), [] (auto& c) { c.measured.rawHeadroomDb = 16.0f; c.measured.matchedHeadroomDb = 15.6f; }),
          noControls, 15.5f, 15.6f },
    };
}

TEST (ToneTrim, EveryRuleOfTheToneAndOutputTrims)
{
    for (const auto& c : trimCases())
    {
        // The tolerance covers the quotient of logs and decimals such as 15.6 that a float cannot
        // hold exactly.
        EXPECT_NEAR (toneTrimDb (c.record, c.conditions), c.toneTrim, 1e-4f) << c.what;
        EXPECT_NEAR (calibratedOutputTrimDb (c.record, c.conditions, c.controls), c.outputTrim, 1e-4f) << c.what;
    }
}

//==============================================================================
LevelCalibrationTones madeUpTones()
{
    // Song and part have to match a level entry, and the last value ties the tone to the other two
    // documents. Of the tones set here only tone 6 has false in front, and its otherwise matching
    // entry is refused.
    LevelCalibrationTones tones;
    tones[3] = { true, "Song A", "Part A", "Plain_A" };
    tones[4] = { true, "Song D - DI", "Riff", "DIFit_20261021_Song_Riff" };
    tones[5] = { true, "Song L - V2", "Lead", "LibraryV2_Song_Lead" };
    tones[6] = { false, "Song G", "Tone group 1", "Plain_G" };
    tones[7] = { true, "Song B", "Part B", "Plain_B" };
    tones[8] = { true, "Song C", "Part C", "Plain_C" };
    tones[9] = { true, "Song E", "Part E", "Plain_E" };
    tones[10] = { true, "Song L - V2", "Solo", "LibraryV2_Song_Solo" };
    tones[11] = { true, "Song F", "Part F", "Plain_F" };
    return tones;
}

// Names are compared exactly, so "Song a" and the trailing blank in "Part F " both fail. Tone 8 is
// refused for a raw trim of 19, tone 9 for an always-trim above 0.
constexpr const char* levelTrims = R"({
  "targetDb": -80,
  "tones": [
    { "index": 231, "song": "Song A", "name": "Part A", "rawTrimDb": 1, "matchedTrimDb": 1 },
    { "index": 3, "song": "Song a", "name": "Part A", "rawTrimDb": 1, "matchedTrimDb": 1 },
    { "index": 11, "song": "Song F", "name": "Part F ", "rawTrimDb": 1, "matchedTrimDb": 1 },
    { "index": 7, "song": "Song B", "name": "Part B", "rawTrimDb": 2, "matchedTrimDb": 1, "referenceEqGainDb": 1 },
    { "index": 8, "song": "Song C", "name": "Part C", "rawTrimDb": 19, "matchedTrimDb": 1 },
    { "index": 9, "song": "Song E", "name": "Part E", "rawTrimDb": 1, "matchedTrimDb": 1, "alwaysTrimDb": 1 },
    { "index": 6, "song": "Song G", "name": "Tone group 1", "rawTrimDb": 1, "matchedTrimDb": 1 },
    { "index": 4, "song": "Song D - DI", "name": "Riff", "rawTrimDb": 60, "matchedTrimDb": 58.5 },
    { "index": 5, "song": "Song L - V2", "name": "Lead", "rawTrimDb": 1, "matchedTrimDb": 0, "alwaysTrimDb": -2,
      "playbackBoostDb": 3 },
    { "index": 10, "song": "Song L - V2", "name": "Solo", "rawTrimDb": 1, "matchedTrimDb": 0, "playbackBoostDb": 11 },
    { "index": 2.5, "song": "Song A", "name": "Part A", "rawTrimDb": 1, "matchedTrimDb": 1 },
    { "song": "Song A", "name": "Part A", "rawTrimDb": 1, "matchedTrimDb": 1 }
  ]
})";

// These rows carry no index and are found by reference. Tone 7 has both values out of range, and
// they are pulled in to 1 and -12 instead of being dropped. Tone 8 gives no safety, which leaves
// it at 0.
constexpr const char* referenceDoubles = R"({
  "schema": "vevudurur-reference-doubles-v1",
  "rows": [
    { "reference": "Plain_B", "mix": 1.5, "outputSafetyDb": -20 },
    { "reference": "Plain_C", "mix": 0.25 },
    { "reference": "Retired_Tone", "mix": 0.5, "outputSafetyDb": -1 }
  ]
})";

// The reference alone is not enough. The last row repeats tone 4's reference under index 318, and
// its lift of 1 must not replace the 2.5 of the row before.
constexpr const char* diListeningLevels = R"({
  "schema": "vevudurur-di-listening-levels-v1",
  "tones": [
    { "index": 7, "reference": "Plain_B", "outputLiftDb": 2, "songPeakAtOutputZeroDb": -6 },
    { "index": 4, "reference": "DIFit_20261021_Song_Riff", "outputLiftDb": 2.5, "songPeakAtOutputZeroDb": -6 },
    { "index": 318, "reference": "DIFit_20261021_Song_Riff", "outputLiftDb": 1, "songPeakAtOutputZeroDb": -3 }
  ]
})";

TEST (LevelCalibrationTableParse, TakesWellFormedEntriesAndSkipsTheRest)
{
    const auto table = parseLevelCalibrationTable (levelTrims, referenceDoubles, diListeningLevels, madeUpTones());
    const auto& r = table.records;

    EXPECT_FLOAT_EQ (table.targetDb, -42.0f) << "a target outside -70..-30 keeps the default";
    for (int skipped : { 3, 6, 8, 9, 11 })
    {
        EXPECT_EQ (r[(size_t) skipped].rawTrimDb, 0.0f) << skipped;
        EXPECT_FALSE (r[(size_t) skipped].hasReferenceEqGain) << skipped;
    }
    // Truncating 2.5 would give 2, and reading a missing index as 0 would hit the first record, so
    // these two are looked at.
    EXPECT_EQ (r[2].rawTrimDb, 0.0f) << "a fractional index names no tone";
    EXPECT_EQ (r[0].rawTrimDb, 0.0f) << "an entry without an index names no tone";

    EXPECT_FLOAT_EQ (r[7].rawTrimDb, 2.0f);
    EXPECT_FLOAT_EQ (r[7].matchedTrimDb, 1.0f);
    EXPECT_TRUE (r[7].hasReferenceEqGain);
    EXPECT_FALSE (r[7].diFit);
    EXPECT_FLOAT_EQ (r[7].doubleMix, 1.0f);
    EXPECT_FLOAT_EQ (r[7].doubleSafetyDb, -12.0f);
    EXPECT_EQ (r[7].outputLiftDb, 0.0f) << "a DI entry for a tone that is not DI-fit";
    EXPECT_FLOAT_EQ (r[8].doubleMix, 0.25f) << "doubles do not need a level entry";
    EXPECT_EQ (r[8].doubleSafetyDb, 0.0f);

    EXPECT_TRUE (r[4].diFit);
    EXPECT_FLOAT_EQ (r[4].rawTrimDb, 60.0f) << "DI-fit tones have the wide limits";
    EXPECT_FALSE (r[4].hasReferenceEqGain);
    EXPECT_FLOAT_EQ (r[4].outputLiftDb, 2.5f);
    EXPECT_FLOAT_EQ (r[4].songPeakAtOutputZeroDb, -6.0f);

    EXPECT_FLOAT_EQ (r[5].playbackBoostDb, 3.0f);
    EXPECT_FLOAT_EQ (r[5].unlearnedCeilingTrimDb, -2.0f) << "the ceiling defaults to the always-trim";
    EXPECT_FLOAT_EQ (r[10].rawTrimDb, 1.0f) << "an out-of-range boost still leaves the trims";
    EXPECT_EQ (r[10].playbackBoostDb, 0.0f);
}

TEST (LevelCalibrationTableParse, TargetAndDamagedDocuments)
{
    const auto tones = madeUpTones();
    EXPECT_FLOAT_EQ (parseLevelCalibrationTable (R"({"targetDb": -50})", "", "", tones).targetDb, -50.0f);
    EXPECT_FLOAT_EQ (parseLevelCalibrationTable (R"({"targetDb": "-50"})", "", "", tones).targetDb, -42.0f);

    // One document is cut off, one is not JSON, and one is valid JSON but an array instead of an
    // object. The result is still a table of default values.
    const auto damaged = parseLevelCalibrationTable ("{\"tones\": [", "not json", "[]", tones);
    EXPECT_FLOAT_EQ (damaged.targetDb, -42.0f);
    for (const auto& record : damaged.records)
        EXPECT_EQ (record.rawTrimDb, 0.0f);
}

//==============================================================================
// The trims reach every block through the processor's snapshot.
class ProcessorLevels : public ProcessorFixture
{
protected:
    // A library tone with a level record and a non-zero raw trim.
    static int calibratedTone (bool diRecording)
    {
        // Searching keeps the tests independent of a fixed tone number. A raw trim of 0 is passed
        // over because it would look the same as no trim at all. Without a match the result is -1,
        // which is no tone index.
        for (int tone = 0; tone < toneCount; ++tone)
            if (isLibraryTone (tone) && toneRecord (tone).diRecording == diRecording && toneLevelTrimDb (tone, false) != 0.0f)
                return tone;
        return -1;
    }
};

TEST_F (ProcessorLevels, TheBlockSnapshotCarriesTheCurrentTonesTrim)
{
    for (bool di : { false, true })
    {
        const int tone = calibratedTone (di);
        ASSERT_GE (tone, 0);
        processor->currentTone = tone;
        const float raw = toneLevelTrimDb (tone, false);
        auto s = capture();
        EXPECT_FLOAT_EQ (s.calibratedOutputTrimDb, raw) << tone;
        // For a DI tone only a negative trim becomes a level cut: a raw trim of 20 gives 0, one of
        // -3 gives -3.
        EXPECT_FLOAT_EQ (s.levelCut, di ? std::min (raw, 0.0f) : 0.0f) << tone;

        // Amp mode drops the trim although the tone stays selected. It is switched back so that
        // the next pass starts in song mode.
        processor->ampMode = true;
        EXPECT_EQ (capture().calibratedOutputTrimDb, 0.0f);
        processor->ampMode = false;
    }

    int unlisted = 0;
    while (isLibraryTone (unlisted))
        ++unlisted;
    processor->currentTone = unlisted;
    EXPECT_EQ (capture().calibratedOutputTrimDb, 0.0f);
}

TEST_F (ProcessorLevels, DiagnosticsReportTheMeasuredLevels)
{
    const int tone = calibratedTone (false);
    processor->currentTone = tone;
    // Same order as in learned(). The EQ gain is raw minus matched, 3 - 1.25 = 1.75, and the
    // reported headroom of 5.5 is the matched one, which is also the lower of the two.
    processor->levelResults.store ({ 3.0f, 1.25f, 7.0f, 5.5f });
    processor->levelsValid = true;
    processor->matchValid = true;
    const auto json = levelDiagnosticsJson (*processor);
    EXPECT_TRUE ((bool) json["ready"]);
    EXPECT_FLOAT_EQ ((float) json["rawTrimDb"], 3.0f);
    EXPECT_FLOAT_EQ ((float) json["matchedTrimDb"], 1.25f);
    EXPECT_FLOAT_EQ ((float) json["eqGainDb"], 1.75f);
    EXPECT_FLOAT_EQ ((float) json["headroomDb"], 5.5f);
    // Compared with the processor's own result, because the number depends on the tone that the
    // search found.
    EXPECT_FLOAT_EQ ((float) json["appliedTrimDb"], processor->calibratedOutputTrimDb());
    EXPECT_NE (processor->toneTrimDb(), toneLevelTrimDb (tone, false)) << "the measured levels take part";
}
} // namespace
