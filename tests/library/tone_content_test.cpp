/*
 * Checks the shipped tone documents and data tables against the tone table and a live
 * HarmosineProcessor, so a setting the processor lacks, or a value it would alter, fails here.
 * Documents are parsed by the shared helpers, then matched to rows by index, song, name or
 * resource id. One processor serves the whole suite, and the tests only consult its parameters.
 * Many checks pin exact counts, so adding or removing a tone or table entry means updating them.
 */
#include "engine/analysis/ProfileCurve.h"
#include "library/ReleaseCatalog.h"
#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"
#include "library/support/ToneContent.h"

#include "VevudururResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace
{
// Settings that an audition proposal or a rig override must not contain; two tests below look for
// them.
const juce::StringArray sessionKeys { "input", "output", "gate", "gateOn", "source", "mode",
                                      "amount", "link", "matchStyle", "transpose" };

// Gives -1 for a value that is not an object, which keeps it apart from an empty object with 0
// properties.
int propertyCount (const juce::var& v)
{
    auto* object = v.getDynamicObject();
    return object == nullptr ? -1 : object->getProperties().size();
}

// Every tone document and table is checked against the processor's own parameter tree.
class ToneContent : public ::testing::Test
{
protected:
    // JUCE has to be initialised before the processor is constructed, so the order of these two
    // lines matters.
    static void SetUpTestSuite()
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<HarmosineProcessor> (juce::File());
    }
    // Reverse order of the setup: the processor must be gone before the initialiser shuts JUCE
    // down. Resetting both here also keeps them from living on until static destruction.
    static void TearDownTestSuite()
    {
        processor = nullptr;
        gui = nullptr;
    }

    // Each key names a parameter and each value survives the parameter's range and step.
    static void expectApplicable (const juce::var& parameters, const juce::String& where)
    {
        auto* object = parameters.getDynamicObject();
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_NE (object, nullptr) << where;
        for (const auto& property : object->getProperties())
        {
            auto* p = processor->parameters.getParameter (property.name);
            ASSERT_NE (p, nullptr) << where << ": " << property.name.toString();
            const auto value = static_cast<float> (property.value);
            ASSERT_TRUE (std::isfinite (value)) << where;
            // The trip to the 0 to 1 scale and back clamps to the range and snaps to the step.
            // With a step of 0.5, for example, 1.2 would come back as 1.0 and fail.
            EXPECT_NEAR (p->convertFrom0to1 (p->convertTo0to1 (value)), value, 0.001f)
                << where << ": " << property.name.toString();
        }
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    static inline std::unique_ptr<HarmosineProcessor> processor;
};
} // namespace

TEST_F (ToneContent, EveryProfileReadsAsAValidCurve)
{
    std::map<juce::String, int> schemas;
    // Holds document addresses, so a document shared by several rows is checked and counted once;
    // the 231 rows lead to 230 distinct documents.
    std::set<const char*> seen;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        if (! seen.insert (toneTable[tone].profileJson).second)
            continue;
        const auto json = parseToneDocument (tone);
        const auto curve = profileCurveFromJson (json);
        EXPECT_TRUE (curve.valid) << tone;
        for (int r = 0; r < ProfileCurve::rowCount; ++r)
        {
            // Values are relative to the row's own average, so each row has to average to about
            // zero over its bands.
            double mean = 0;
            for (float v : curve.row (r))
                mean += v;
            EXPECT_NEAR (mean / profileBandCount, 0.0, 0.01) << tone; // relative spectra
        }
        ++schemas[json["schema"].toString()];
    }
    EXPECT_EQ (seen.size(), 230u);
    EXPECT_EQ (schemas["guitar-reference-experimental-v0.2"], 175);
    EXPECT_EQ (schemas["harmosine-profile-v1"], 55);
    // The two lookups above account for both entries, so no document carries a third schema.
    EXPECT_EQ (schemas.size(), 2u);
    for (int tone = 1; tone <= 6; ++tone)
        EXPECT_EQ (parseToneDocument (tone)["schema"].toString(), "harmosine-profile-v1") << tone;
}

TEST_F (ToneContent, RigDocumentsBelongToTheirRowsAndHoldValidParameters)
{
    int rigs = 0;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        const auto json = parseToneDocument (tone);
        // Refers into json, which therefore has to stay alive. A document without a rig yields a
        // void var here, for which isObject() is false.
        const auto& parameters = json["rig"]["parameters"];
        // Row 126 and the 48 rows from 183 to 230 make the 49 rigs counted at the end. Other rows
        // must not carry one, and that is asserted too.
        const bool carriesRig = tone == 126 || tone >= 183;
        ASSERT_EQ (parameters.isObject(), carriesRig) << tone;
        if (! carriesRig)
            continue;
        ++rigs;
        EXPECT_EQ (json["song"].toString(), getToneSongName (tone)) << tone;
        EXPECT_EQ (json["name"].toString(), getToneName (tone)) << tone;
        expectApplicable (parameters, "rig of " + juce::String (tone));
        EXPECT_GT (propertyCount (parameters), 190) << tone;

        const auto& row = toneTable[tone];
        // A missing property would convert to 0 and pass for a switched-off effect, so presence is
        // asserted before the values are read.
        for (const char* key : { "delayOn", "chorusOn", "reverbOn" })
            ASSERT_TRUE (parameters.hasProperty (key)) << tone << " " << key;
        EXPECT_EQ (static_cast<int> (parameters["delayOn"]), row.delay > 0 ? 1 : 0) << tone;
        EXPECT_EQ (static_cast<int> (parameters["reverbOn"]), row.reverb > 0 ? 1 : 0) << tone;
        // Delay and reverb are held against the row's amounts, but chorus against the mix in the
        // same document.
        EXPECT_EQ (static_cast<int> (parameters["chorusOn"]), static_cast<float> (parameters["chorusMix"]) > 0 ? 1 : 0);
        EXPECT_EQ (static_cast<int> (parameters["cab"]), row.cab) << tone;
        const int amp = parameters["amp"];
        EXPECT_EQ (amp, tone == 189 ? 2 : row.amp) << tone; // row 189's rig replaces its out-of-range amp
    }
    EXPECT_EQ (rigs, 49);
}

TEST_F (ToneContent, CleanAndAcousticPartsCarryTheCleanPreampRig)
{
    // Played clean, so the rig plays the linear clean preamp with the amp and drive pedal off,
    // band-limited (which also keeps a restored state of rows 187 and 189 from looking like
    // their stale high-gain sound); an acoustic part has no guitar cabinet.
    int cleanRigs = 0;
    // Starts where the continuous run of rigs begins: earlier clean or acoustic rows, such as 10
    // and 123, carry no rig to check.
    for (int tone = 183; tone < toneCount; ++tone)
    {
        const auto name = getToneName (tone);
        const bool acoustic = name.containsIgnoreCase ("acoustic");
        if (! acoustic && ! name.containsIgnoreCase ("clean"))
            continue;
        ++cleanRigs;
        // Kept in a named variable because parameters refers into it; chaining the lookups onto
        // the call would leave a dangling reference.
        const auto document = parseToneDocument (tone);
        const auto& parameters = document["rig"]["parameters"];
        EXPECT_EQ (static_cast<int> (parameters["ampOn"]), 0) << tone;
        EXPECT_EQ (static_cast<int> (parameters["pedalOn"]), 0) << tone;
        EXPECT_GT (static_cast<float> (parameters["cleanGain"]), 0.0f) << tone;
        EXPECT_GT (static_cast<float> (parameters["cleanLowpass"]), 0.0f) << tone;
        EXPECT_EQ (static_cast<int> (parameters["cabOn"]), acoustic ? 0 : 1) << tone;
    }
    EXPECT_EQ (cleanRigs, 3); // rows 187, 189 and 206
}

TEST_F (ToneContent, AuditionProposalsAreApplicableAndTheWinnersNameThem)
{
    const auto manifest = parseEmbedded ("EQAuditions_json");
    const auto approved = parseEmbedded ("ApprovedToneWinners_json");
    EXPECT_EQ (manifest["version"], juce::var (1));
    EXPECT_EQ (manifest["run"].toString(), "eqmatch-20261008");
    // size() is 0 for anything but an array, so this assertion also makes the getArray()
    // dereferences below valid.
    ASSERT_EQ (manifest["entries"].size(), 24);
    ASSERT_EQ (manifest["withdrawnRuns"].size(), 2);
    const auto withdrawn = [&] (const juce::var& run)
    { return manifest["withdrawnRuns"].getArray()->contains (run); };

    std::set<juce::String> ids;
    for (const auto& entry : *manifest["entries"].getArray())
    {
        const auto where = entry["id"].toString();
        ids.insert (where);
        const int tone = entry["index"];
        // The index is checked before it is used to look up the row's id, song and name.
        ASSERT_TRUE (tone >= 0 && tone < toneCount) << where;
        EXPECT_EQ (entry["referenceId"].toString(), toneResourceId (tone)) << where;
        EXPECT_EQ (entry["song"].toString(), getToneSongName (tone)) << where;
        EXPECT_EQ (entry["tone"].toString(), getToneName (tone)) << where;
        // A SHA-256 digest is 32 bytes, hence 64 lowercase hex digits.
        EXPECT_EQ (entry["recipeSha256"].toString().length(), 64) << where;
        EXPECT_TRUE (entry["recipeSha256"].toString().containsOnly ("0123456789abcdef")) << where;
        // Both sides of a proposal must be complete and applicable, since a decision can keep
        // either the old or the new one.
        for (const char* side : { "old", "new" })
        {
            EXPECT_EQ (propertyCount (entry[side]), 94) << where << " " << side;
            expectApplicable (entry[side], where + " " + side);
            for (const auto& key : sessionKeys)
                EXPECT_FALSE (entry[side].hasProperty (key)) << where;
        }
    }
    EXPECT_EQ (ids.size(), 24u);

    EXPECT_EQ (approved["run"], manifest["run"]);
    ASSERT_EQ (approved["choices"].size(), 20);
    std::set<int> tones;
    int keepNew = 0, keepOld = 0, usable = 0;
    for (const auto& choice : *approved["choices"].getArray())
    {
        const int tone = choice["index"];
        tones.insert (tone);
        keepNew += choice["decision"] == juce::var ("keep-new");
        keepOld += choice["decision"] == juce::var ("keep-old");
        // A choice has to agree with exactly one entry in id, recipe digest and index together; a
        // changed recipe leaves it with none.
        int named = 0;
        for (const auto& entry : *manifest["entries"].getArray())
            if (entry["id"] == choice["id"] && entry["recipeSha256"] == choice["recipeSha256"]
                && static_cast<int> (entry["index"]) == tone)
            {
                ++named;
                usable += withdrawn (entry["analysisRun"]) ? 0 : 1;
            }
        EXPECT_EQ (named, 1) << choice["id"].toString();
    }
    EXPECT_EQ (tones.size(), 20u);
    // 17 and 3 add up to the 20 choices, so no other decision value occurs.
    EXPECT_EQ (keepNew, 17);
    EXPECT_EQ (keepOld, 3);
    EXPECT_EQ (usable, 19); // one decision was made on a withdrawn run and never applies
}

TEST_F (ToneContent, LevelTablesMatchTheirRows)
{
    const auto trims = parseEmbedded ("ToneLevelTrims_json");
    EXPECT_NEAR (static_cast<double> (trims["targetDb"]), -45.74, 1e-9);
    ASSERT_EQ (trims["tones"].size(), 278);
    int filled = 0, highest = 0;
    std::set<int> filledTones;
    for (const auto& entry : *trims["tones"].getArray())
    {
        const int i = entry["index"];
        // Taken before stale entries are skipped, which is why the highest index, 386, can lie far
        // beyond the last row.
        highest = std::max (highest, i);
        // An entry counts only if its index, song and name still describe the same library row.
        // The bounds come first, so the lookups after them see a valid index.
        if (i < 0 || i >= toneCount || ! isLibraryTone (i) || entry["song"].toString() != getToneSongName (i)
            || entry["name"].toString() != getToneName (i))
            continue;
        // Rows with a DIFit_ id may be trimmed from -60 to 72 dB, others from -30 to 18;
        // alwaysTrimDb has to stay within -30 to 0 for both.
        const auto limit = toneResourceId (i).startsWith ("DIFit_") ? 72.0 : 18.0;
        const auto floor = toneResourceId (i).startsWith ("DIFit_") ? -60.0 : -30.0;
        const double raw = entry["rawTrimDb"], matched = entry["matchedTrimDb"], always = entry["alwaysTrimDb"];
        if (raw >= floor && raw <= limit && matched >= floor && matched <= limit && always >= -30 && always <= 0)
        {
            ++filled;
            filledTones.insert (i);
        }
    }
    // Every library tone has its trims, once; the rest are kept from earlier editions.
    int libraryTones = 0;
    for (int tone = 0; tone < toneCount; ++tone)
        if (isLibraryTone (tone))
        {
            ++libraryTones;
            EXPECT_EQ (filledTones.count (tone), 1u) << tone;
        }
    // filled counts entries and the set counts rows, so a second valid entry for one row would
    // raise only the first number.
    EXPECT_EQ (filled, libraryTones);
    EXPECT_EQ (filledTones.size(), (size_t) libraryTones);
    EXPECT_EQ (highest, 386);

    const auto di = parseEmbedded ("DIListeningLevels_json");
    EXPECT_EQ (di["schema"].toString(), "vevudurur-di-listening-levels-v1");
    ASSERT_EQ (di["tones"].size(), 36);
    int lowest = 1000;
    highest = 0;
    for (const auto& entry : *di["tones"].getArray())
    {
        lowest = std::min (lowest, static_cast<int> (entry["index"]));
        highest = std::max (highest, static_cast<int> (entry["index"]));
        EXPECT_TRUE (entry["reference"].toString().startsWith ("DIFit_"));
    }
    // The whole span from 318 to 375 lies past the last row, 230, so these indices do not address
    // rows of the present table.
    EXPECT_EQ (lowest, 318);
    EXPECT_EQ (highest, 375);
}

TEST_F (ToneContent, CompanionsAndOverrides)
{
    const auto companions = parseEmbedded ("ReverbCompanions_json");
    EXPECT_EQ (companions["schema"].toString(), "vevudurur-reference-doubles-v1");
    ASSERT_EQ (companions["rows"].size(), 23);
    std::set<juce::String> references;
    int existing = 0;
    for (const auto& row : *companions["rows"].getArray())
    {
        const auto reference = row["reference"].toString();
        references.insert (reference);
        const double mix = row["mix"], safety = row["outputSafetyDb"];
        EXPECT_TRUE (mix > 0 && mix <= 1) << reference;
        EXPECT_TRUE (safety >= -12 && safety <= 0) << reference;
        // Adds one for each row whose id equals the reference. With 11 matches in total, at least
        // 12 of the 23 companions name no row of the table.
        for (int tone = 0; tone < toneCount; ++tone)
            existing += toneResourceId (tone) == reference ? 1 : 0;
    }
    EXPECT_EQ (references.size(), 23u);
    EXPECT_EQ (existing, 11);

    EXPECT_EQ (VevudururResources::ToneRigOverrides_jsonSize, 560);
    const auto overrides = parseEmbedded ("ToneRigOverrides_json");
    EXPECT_EQ (overrides["version"], juce::var (1));
    EXPECT_TRUE (overrides["basis"].isString());
    ASSERT_TRUE (overrides["tones"].isArray());
    EXPECT_EQ (overrides["tones"].size(), 2);
    // Each correction names one live-cut row exactly and only its tone's own settings.
    for (const auto& entry : *overrides["tones"].getArray())
    {
        // Stays -1 unless one of rows 121 to 125 agrees in id, song and name at once.
        int named = -1;
        for (int tone = 121; tone <= 125; ++tone)
            if (entry["id"].toString() == toneResourceId (tone) && entry["song"].toString() == getToneSongName (tone)
                && entry["name"].toString() == getToneName (tone))
                named = tone;
        EXPECT_NE (named, -1) << entry["id"].toString();
        expectApplicable (entry["parameters"], entry["id"].toString());
        for (const auto& property : entry["parameters"].getDynamicObject()->getProperties())
            EXPECT_FALSE (sessionKeys.contains (property.name.toString())) << entry["id"].toString();
    }
}

TEST_F (ToneContent, DataTablesHaveTheirShippedSizes)
{
    namespace VR = VevudururResources;
    // These are byte counts, so even a change of whitespace in a table alters them. The first is
    // pinned in the resource index tests as well.
    EXPECT_EQ (VR::LaunchPlan_jsonSize, 3479);
    EXPECT_EQ (VR::EQAuditions_jsonSize, 159211);
    EXPECT_EQ (VR::ApprovedToneWinners_jsonSize, 6113);
    EXPECT_EQ (VR::ToneLevelTrims_jsonSize, 84842);
    EXPECT_EQ (VR::DIListeningLevels_jsonSize, 8046);
    EXPECT_EQ (VR::ReverbCompanions_jsonSize, 7181);
}
