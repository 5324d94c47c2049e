/*
 * Pins the contents of the built-in tone table and the behaviour of the functions that read it, so
 * an edit that moves, drops or retunes a row fails here. The helpers scan a column of toneTable
 * through a pointer to member, and the tests compare the results with fixed numbers. Other tests
 * walk the rows by index and check names, songs, resource ids and embedded profiles, since row
 * numbers serve as identities. The last two cover clamped indices and the transposition rule. The
 * tests only read shared data, so their order does not matter.
 */
#include "library/ToneTable.h"
#include "library/support/ToneContent.h"

#include "VevudururResources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// Values outside 0..values-1 are skipped rather than counted, so a stray value shows up as a total
// below the number of rows.
std::vector<int> countsOf (int ToneRecord::*column, int values)
{
    std::vector<int> counts (static_cast<size_t> (values), 0);
    for (const auto& row : toneTable)
        if (row.*column >= 0 && row.*column < values)
            ++counts[static_cast<size_t> (row.*column)];
    return counts;
}

int rowsWhere (bool (*predicate) (const ToneRecord&))
{
    int n = 0;
    for (const auto& row : toneTable)
        n += predicate (row) ? 1 : 0;
    return n;
}

// The limits start the wrong way round, so the first row replaces both of them. An empty table
// would leave low above high.
struct Span
{
    float low = 1.0e9f, high = -1.0e9f;
};

Span spanOf (float ToneRecord::*column)
{
    Span s;
    for (const auto& row : toneTable)
    {
        s.low = std::min (s.low, row.*column);
        s.high = std::max (s.high, row.*column);
    }
    return s;
}
} // namespace

TEST (ToneTable, ChoiceColumnsHaveTheirCounts)
{
    // The twelve counts add up to 231, the size of the table, which proves that no row holds an
    // amp outside 0..11. The cab, pedal and category counts below also add up to 231.
    EXPECT_EQ (countsOf (&ToneRecord::amp, 12), (std::vector<int> { 42, 46, 50, 18, 26, 7, 2, 36, 3, 0, 0, 1 }));
    EXPECT_EQ (toneTable[189].amp, 11);
    EXPECT_EQ (countsOf (&ToneRecord::cab, 5), (std::vector<int> { 4, 101, 25, 92, 9 }));
    EXPECT_EQ (countsOf (&ToneRecord::pedal, 7), (std::vector<int> { 150, 25, 2, 2, 20, 2, 30 }));
    EXPECT_EQ (countsOf (&ToneRecord::category, 5), (std::vector<int> { 174, 49, 4, 3, 1 }));
    // Amp 8 and category 3 both have a count of three above, so these rows are the full set for
    // both.
    for (int tone : { 119, 120, 135 })
    {
        EXPECT_EQ (toneTable[tone].category, 3) << tone;
        EXPECT_EQ (toneTable[tone].amp, 8) << tone; // the synth tones play the guitar-synth voice
    }
    EXPECT_EQ (toneTable[185].category, 4);
}

TEST (ToneTable, KnobColumnsStayInTheirRanges)
{
    // These are the exact extremes and not just limits: some row must reach each end. A row with
    // drive 0.98 fails, and so does a table whose lowest drive is 0.08.
    const struct
    {
        float ToneRecord::*column;
        float low, high;
    } spans[] = {
        { &ToneRecord::drive, 0.075f, 0.97f },      { &ToneRecord::master, 0.15f, 0.85f },
        { &ToneRecord::pedalLevel, 0.364f, 1.0f },  { &ToneRecord::delay, 0.0f, 0.398f },
        { &ToneRecord::reverb, 0.0f, 0.395f },      { &ToneRecord::time, 77.08f, 583.0f },
    };
    for (const auto& s : spans)
    {
        const auto span = spanOf (s.column);
        EXPECT_FLOAT_EQ (span.low, s.low);
        EXPECT_FLOAT_EQ (span.high, s.high);
    }
    for (auto column : { &ToneRecord::pedalDrive, &ToneRecord::bass, &ToneRecord::middle, &ToneRecord::treble,
                         &ToneRecord::presence, &ToneRecord::resonance })
    {
        const auto span = spanOf (column);
        EXPECT_GE (span.low, 0.0f);
        EXPECT_LE (span.high, 1.0f);
    }

    EXPECT_EQ (rowsWhere ([] (const ToneRecord& r) { return r.pedalDrive == 0.0f; }), 109);
    // Of the 150 rows with pedal 0, 71 still carry a pedal drive, leaving 79 with none. The other
    // 30 of the 109 zero rows therefore have a pedal other than 0.
    EXPECT_EQ (rowsWhere ([] (const ToneRecord& r) { return r.pedal == 0 && r.pedalDrive != 0.0f; }), 71);
    EXPECT_EQ (rowsWhere ([] (const ToneRecord& r) { return r.delay == 0.0f; }), 137);
    EXPECT_EQ (rowsWhere ([] (const ToneRecord& r) { return r.reverb == 0.0f; }), 28);

    std::map<float, int> doublers;
    for (const auto& row : toneTable)
        ++doublers[row.doubler];
    EXPECT_EQ (doublers[0.0f], 99);
    EXPECT_EQ (doublers[0.1f], 120);
    for (float other : { 0.12f, 0.18f, 0.2f, 0.22f, 0.35f, 0.478f, 0.506f, 0.6f })
        EXPECT_GT (doublers[other], 0) << other;
    // 99 + 120 leaves 12 rows for the eight other values. Operator [] adds a missing key, but such
    // a key would already have failed above with a count of 0, so a size of ten rules out an
    // eleventh value.
    EXPECT_EQ (doublers.size(), 10u);
}

TEST (ToneTable, TranspositionsAndDirectInputRows)
{
    for (int tone = 0; tone < toneCount; ++tone)
    {
        const auto expected = (tone == 126 || tone == 229 || tone == 230) ? -1 : (tone == 152 ? -12 : 0);
        EXPECT_EQ (toneTable[tone].builtInTranspose, expected) << tone;
        EXPECT_EQ (toneTable[tone].diRecording, tone >= 196) << tone;
    }
}

TEST (ToneTable, FamiliesSitAtTheirIndices)
{
    // The underscore is kept in the prefix, so a longer family name that merely begins with the
    // same letters does not match. Without an underscore the whole id would come back, which the
    // assertion stops.
    const auto prefixOf121 = toneResourceId (121).upToFirstOccurrenceOf ("_", true, false);
    ASSERT_TRUE (prefixOf121.endsWith ("_"));
    std::set<juce::String> diSongs, importIds;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        const auto id = toneResourceId (tone);
        const auto song = getToneSongName (tone);
        const auto name = getToneName (tone);
        ASSERT_TRUE (id.isNotEmpty()) << tone;
        // Comparing two booleans checks both directions: rows in the range must have the prefix
        // and rows outside it must not. Row 126 falls between the ranges and has none of these
        // prefixes.
        EXPECT_EQ (id.startsWith ("DIFit_"), tone >= 196) << tone;
        EXPECT_EQ (id.startsWith ("TeenSpiritV2_"), tone >= 192 && tone <= 195) << tone;
        EXPECT_EQ (id.startsWith ("OneV2_"), tone >= 183 && tone <= 191) << tone;
        EXPECT_EQ (id.startsWith ("Import20261018_"), tone >= 127 && tone <= 182) << tone;
        EXPECT_EQ (id.startsWith (prefixOf121), tone >= 121 && tone <= 125) << tone;
        EXPECT_FALSE (id.startsWith ("LibraryV2_")) << tone;
        EXPECT_EQ (song.endsWith (" - DI"), tone >= 196) << tone;
        EXPECT_EQ (song.endsWith (" - V2"), tone >= 183 && tone <= 195) << tone;
        if (tone >= 8 && tone <= 120)
        {
            const auto group = toneTable[tone].category == 1 || toneTable[tone].category == 2;
            // When the marker is missing the whole name comes back, which is why the name is also
            // tested for the marker. The test for an empty number is needed because containsOnly
            // is true for an empty string.
            const auto number = name.fromLastOccurrenceOf (" - Tone group ", false, false);
            EXPECT_EQ (group, name.contains (" - Tone group ") && number.containsOnly ("0123456789")
                                  && number.isNotEmpty()) << tone;
            EXPECT_EQ (group, id.contains ("_Tone_group_")) << tone;
        }
        if (tone >= 196)
            diSongs.insert (song);
    }
    EXPECT_EQ (diSongs.size(), 12u);

    for (int tone = 184; tone <= 191; ++tone)
        EXPECT_EQ (getToneSongName (tone), getToneSongName (183));
    for (int tone = 193; tone <= 195; ++tone)
        EXPECT_EQ (getToneSongName (tone), getToneSongName (192));
    EXPECT_EQ (getToneSongName (122), getToneSongName (121));
    EXPECT_EQ (getToneSongName (123), getToneSongName (121));
    EXPECT_EQ ((std::set<juce::String> { getToneSongName (121), getToneSongName (124), getToneSongName (125) }).size(), 3u);
    std::set<juce::String> singles;
    for (int tone = 0; tone <= 7; ++tone)
        singles.insert (getToneSongName (tone));
    EXPECT_EQ (singles.size(), 8u);
}

TEST (ToneTable, RowsThatCodeSinglesOut)
{
    // These rows are tied to their ids because a bare row number would silently point at another
    // tone after an insertion. Rows 185 and 189 are also the only ones with category 4 and amp 11.
    const std::map<int, juce::String> ids {
        { 183, "OneV2_Chorus" },    { 184, "OneV2_Bridge" },   { 185, "OneV2_DoubleKick" },
        { 186, "OneV2_Breakdown" }, { 189, "OneV2_Acoustic" }, { 190, "OneV2_Solo" },
        { 191, "OneV2_HarmonySolo" }, { 195, "TeenSpiritV2_Solo" },
    };
    for (const auto& [tone, id] : ids)
        EXPECT_EQ (toneResourceId (tone), id) << tone;
    EXPECT_EQ (getToneName (121), juce::String::fromUTF8 ("Electric \xe2\x80\x94 pre-solo"));
    EXPECT_EQ (getToneName (122), juce::String::fromUTF8 ("Electric Solo \xe2\x80\x94 5:01 onward"));
    EXPECT_TRUE (getToneName (197).startsWith ("Guitar / track 8 - "));

    // The tempo rules read these names: "solo" in any case, bar ranges, "Clean" and "Acoustic" openings.
    EXPECT_TRUE (getToneName (121).containsIgnoreCase ("solo") && getToneName (122).containsIgnoreCase ("solo"));
    EXPECT_FALSE (getToneName (123).containsIgnoreCase ("solo"));
    EXPECT_TRUE (getToneName (183).contains ("110-114"));
    EXPECT_TRUE (getToneName (184).contains ("115-122"));
    EXPECT_TRUE (getToneName (187).startsWith ("Clean"));
    for (int tone : { 183, 184, 186 })
        EXPECT_FALSE (getToneName (tone).startsWith ("Clean") || getToneName (tone).startsWith ("Acoustic")
                      || getToneName (tone).contains ("Solo")) << tone;

    // Rows 216 and 217 get their labels by name, so no other row may carry theirs.
    for (int renamed : { 216, 217 })
    {
        // The text after the last " - " is cut off, so labels are compared, ignoring letter case.
        // A name without the separator is compared whole.
        const auto label = getToneName (renamed).upToLastOccurrenceOf (" - ", false, false);
        for (int tone = 0; tone < toneCount; ++tone)
        {
            if (tone != renamed)
            {
                EXPECT_FALSE (getToneName (tone).upToLastOccurrenceOf (" - ", false, false).equalsIgnoreCase (label))
                    << tone;
            }
        }
    }
}

TEST (ToneTable, TempoKeysAreTheFirstRowsOfDistinctSongs)
{
    // The list need not ascend, because the inner loop starts again at row 0 for every key. Key 8,
    // for example, passes only if rows 0 to 7 all have other songs.
    const int keyRows[] = { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 14, 19, 37, 38, 39, 40, 41, 55, 58, 59, 75, 79,
                            81, 84, 86, 100, 119, 124, 125, 126, 15, 20, 24, 26, 31, 42, 47, 61, 67, 89, 95, 103,
                            107, 113 };
    std::set<juce::String> songs;
    for (int key : keyRows)
    {
        const auto song = getToneSongName (key);
        songs.insert (song);
        for (int earlier = 0; earlier < key; ++earlier)
            EXPECT_NE (getToneSongName (earlier), song) << key << " is not the first row of its song";
    }
    EXPECT_EQ (songs.size(), 45u);
    EXPECT_TRUE (songs.count ("Crazy Locomotive") == 1);
    for (int tone = 127; tone <= 182; ++tone)
        EXPECT_EQ (songs.count (getToneSongName (tone)), 0u) << tone;
    // Rows 196..199 are a direct-input release of a song whose tempo is 134 (rows 5 and 10).
    const auto base = getToneSongName (196).dropLastCharacters (5);
    EXPECT_TRUE (base == getToneSongName (5) || base == getToneSongName (10));
    for (int tone = 197; tone <= 199; ++tone)
        EXPECT_EQ (getToneSongName (tone), getToneSongName (196));
}

TEST (ToneTable, ProfilesAreDistinctResourcesExceptRowsZeroAndSeven)
{
    namespace VR = VevudururResources;
    // The set compares addresses and not text. 231 rows with one shared profile give 230
    // addresses.
    std::set<const char*> profiles;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        const auto& row = toneTable[tone];
        profiles.insert (row.profileJson);
        EXPECT_GE (row.profileJsonSize, 11595) << tone;
        EXPECT_LE (row.profileJsonSize, 20463) << tone;

        int matches = 0;
        for (int k = 0; k < VR::embeddedResourceCount; ++k)
        {
            // findEmbeddedResource fills in size, and && evaluates its left side first, so the
            // size is set before it is compared.
            int size = 0;
            matches += VR::findEmbeddedResource (VR::embeddedResourceNames[k], size) == row.profileJson
                       && size == row.profileJsonSize;
        }
        EXPECT_EQ (matches, 1) << tone;
        // A size that is one byte off does not match, even at the same address.
        EXPECT_EQ (embeddedResourceIndexOf (row.profileJson, row.profileJsonSize + 1), -1) << tone;
    }
    EXPECT_EQ (profiles.size(), 230u);
    EXPECT_EQ (toneTable[0].profileJson, toneTable[7].profileJson);
    EXPECT_EQ (toneResourceId (7), toneResourceId (0));
    EXPECT_EQ (toneTable[126].profileJsonSize, 18473);
}

TEST (ToneTable, AccessorsClampTheirIndex)
{
    for (int tone : { -5, 231, 10000 })
    {
        // -5 falls to row 0, while 231, the first index past the end, and 10000 fall to row 230.
        const int row = tone < 0 ? 0 : 230;
        EXPECT_EQ (getToneName (tone), juce::String::fromUTF8 (toneTable[row].name)) << tone;
        EXPECT_EQ (getToneSongName (tone), juce::String::fromUTF8 (toneTable[row].song)) << tone;
        EXPECT_EQ (getToneBuiltInTranspose (tone), toneTable[row].builtInTranspose) << tone;
        EXPECT_EQ (isLibraryTone (tone), isLibraryTone (row)) << tone;
        EXPECT_EQ (toneResourceId (tone), toneResourceId (row)) << tone;
        EXPECT_EQ (&toneRecord (tone), &toneTable[row]) << tone;
    }
    EXPECT_EQ (getToneCount(), 231);
    EXPECT_EQ (getToneBuiltInTranspose (230), -1);
    EXPECT_FALSE (isLibraryTone (185));
    EXPECT_TRUE (isLibraryTone (135));
    EXPECT_FALSE (isLibraryTone (17)); // a tone group

    EXPECT_EQ (getAmpModelName (12), "Crunch Lab (experimental)");
    EXPECT_EQ (getAmpModelName (-1), "Clean tube");
    EXPECT_EQ (getAmpModelName (8), "Guitar synth");
    EXPECT_EQ (getAmpVoiceName (-3), "Glass / Clean");
    EXPECT_EQ (getAmpVoiceName (4), "Heavy Metal");
    EXPECT_EQ (getAmpVoiceName (99), "Heavy Metal");
    EXPECT_EQ (getAmpVoiceName (1), "Ember / Blues & classic rock");
}

TEST (ToneTable, EffectiveTranspose)
{
    // In song mode the row's own shift is added and the sum is held at -12: tone 152 with -5 gives
    // -12 - 5 = -17, so -12. Outside song mode the tone is ignored, so 152 with 3 stays 3.
    // Fractions go to the nearest whole number (2.4 to 2, 2.6 to 3, -2.6 to -3), and a tone of 400
    // uses row 230, which gives -1.
    const struct
    {
        bool songMode;
        int tone;
        float transpose;
        int expected;
    } cases[] = {
        { true, 152, 3.0f, -9 },   { true, 152, -5.0f, -12 }, { true, 126, 0.0f, -1 },
        { true, 126, 12.0f, 11 },  { true, 0, 2.4f, 2 },      { true, 0, 2.6f, 3 },
        { true, -4, -2.6f, -3 },   { true, 400, 0.0f, -1 },   { false, 152, 3.0f, 3 },
        { false, 126, -12.0f, -12 }, { false, 0, 11.6f, 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (effectiveTranspose (c.songMode, c.tone, c.transpose), c.expected)
            << c.songMode << " " << c.tone << " " << c.transpose;
}
