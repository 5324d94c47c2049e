/*
 * Pins the rules that turn a tone index into what the library shows: whether it is listed, under
 * which release, and with which label and tempo. The first tests use the shipped catalogue, passed
 * explicitly or taken as the default argument; a later one parses small catalogues from inline
 * JSON. Song names are mostly fetched from the tone table by row number, so many expectations
 * depend on which row holds which song. The tests keep no state of their own between them.
 */
#include "library/ReleaseCatalog.h"
#include "library/ToneTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// juce::String's plain char constructor expects ASCII, so text holding dashes as UTF-8 bytes has
// to be converted explicitly.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Asks about each row in ascending order, so the result is sorted and free of duplicates; an
// expected vector must be in the same order to compare equal.
std::vector<int> listedTones (const juce::var& catalog)
{
    std::vector<int> listed;
    for (int tone = 0; tone < toneCount; ++tone)
        if (isListedTone (tone, catalog))
            listed.push_back (tone);
    return listed;
}

// Anything that is not an object gives an empty set, so a missing table fails the comparison
// instead of crashing the test.
std::set<juce::String> keysOf (const juce::var& object)
{
    std::set<juce::String> keys;
    if (auto* properties = object.getDynamicObject())
        for (const auto& property : properties->getProperties())
            keys.insert (property.name.toString());
    return keys;
}
} // namespace

TEST (ReleaseCatalog, ShippedCatalogueListsFiftyTonesOfFifteenReleases)
{
    // Five rows here and the 45 from 186 to 230 make the fifty; row 185 is left out.
    std::vector<int> expected { 121, 122, 123, 183, 184 };
    for (int tone = 186; tone <= 230; ++tone)
        expected.push_back (tone);
    EXPECT_EQ (listedTones (catalogJson()), expected);
    // Just below the table, just past its last row 230, and far beyond: an outside index is
    // refused here, not clamped to a row.
    for (int outside : { -1, 231, 10000 })
        EXPECT_FALSE (isListedTone (outside)) << outside;

    std::set<juce::String> releases;
    // Keyed by the full song name and not by the release key, so two recordings of one release may
    // each have a part labelled the same.
    std::map<juce::String, std::set<juce::String>> labelsBySong;
    for (int tone : expected)
    {
        const auto song = getToneSongName (tone);
        releases.insert (releaseKey (song));
        // songDisplayName falls back to the release key when there is no title, so equality here
        // means that the title is missing.
        EXPECT_NE (songDisplayName (song), releaseKey (song)) << tone << " has no display title";
        EXPECT_TRUE (releaseStyle (song).isNotEmpty()) << tone;
        // The part box lists a song's tones by label, so no two may share one.
        EXPECT_TRUE (labelsBySong[song].insert (sectionLabel (tone)).second) << tone << " " << sectionLabel (tone);
    }
    EXPECT_EQ (releases.size(), 15u);
    // Equality in both directions: a listed release without a title or style fails, and so does an
    // entry for a release that no listed tone belongs to.
    EXPECT_EQ (keysOf (catalogJson()["releaseNames"]), releases);
    EXPECT_EQ (keysOf (catalogJson()["releaseStyles"]), releases);
}

// The display rules on the shipped rows: labels and tempos of the rows the rules single out.
TEST (ReleaseCatalog, LabelsAndTemposOfTheShippedRows)
{
    // A bpm of 0 means that the row has no tempo.
    const struct
    {
        int tone;
        const char* label;
        float bpm;
    } cases[] = {
        { 121, "Electric Rhythm", 145.0f }, // "pre-solo" holds "solo"
        { 122, "Electric Solo", 145.0f },
        { 123, "Acoustic Intro", 75.0f },
        { 183, "Chorus", 107.0f },          // "110-114"
        { 184, "Bridge", 110.0f },          // "115-122"
        { 186, "Breakdown", 111.0f },
        { 187, "Clean Intro", 0.0f },
        { 189, "Acoustic Interlude", 0.0f },
        { 191, "Harmony Solo", 0.0f },
        { 192, "Intro Riff", 0.0f },
        { 195, "Solo", 0.0f },
        { 196, "Intro", 134.0f },           // a direct-input release of a song with a tempo
        { 197, "Rhythm Guitar", 134.0f },
        { 198, "Chorus", 134.0f },
        { 199, "Solo", 134.0f },
        { 216, "First Solo", 0.0f },
        { 217, "Second Solo", 0.0f },
        { 221, "Solo", 0.0f },              // "Solo + sustain"
        { 222, "Verse Riff", 0.0f },        // "2 / Verse riff"
        { 226, "Intro", 119.0f },
        { 0, "Main Riff", 138.0f },
        { 8, "Intro Lead", 135.0f },
        { 10, "Clean 1", 134.0f },
        { 17, "Mixed Sections - Tone Group 1", 191.0f }, // no time range: the whole name
        { 40, "Mixed Sections - Tone Group 1", 160.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (sectionLabel (c.tone), c.label) << c.tone;
        EXPECT_FLOAT_EQ (getToneTempo (c.tone), c.bpm) << c.tone;
    }
    for (int tone = 127; tone <= 182; ++tone)
        EXPECT_EQ (getToneTempo (tone), 0.0f) << tone;
    // Labels clamp an outside index to the nearest end of the table: -5 reads as row 0 and 400 as
    // row 230.
    EXPECT_EQ (sectionLabel (-5), sectionLabel (0));
    EXPECT_EQ (sectionLabel (400), sectionLabel (230));
}

TEST (ReleaseCatalog, ReleaseKeysAliasesAndTitles)
{
    // The last five characters of this name are a suffix. The cases below drop it, or add another
    // after it, and reach the same key.
    const auto one = getToneSongName (183);
    const auto wolvesDi = getToneSongName (196);
    const struct
    {
        // Suffixes can be stacked: row 10's name with " - V2 - DI" loses both. A name that matches
        // no release comes back unchanged, and an empty one stays empty.
        juce::String song, key;
    } cases[] = {
        { one, "One" },
        { one.dropLastCharacters (5), "One" },
        { one + " - DI", "One" },
        { getToneSongName (40), "The Soldier" },
        { utf8 (locomotiveAliasSong), "Crazy Locomotive" },
        { wolvesDi, getToneSongName (10) },
        { getToneSongName (10) + " - V2 - DI", getToneSongName (10) },
        { getToneSongName (192), getToneSongName (192).dropLastCharacters (5) },
        { "Onefold (Second Recording)", "One" }, // a display title names its release
        { "Wolves of the Weir - Tone Only", getToneSongName (10) },
        { "Nobody - Nothing Yet", "Nobody - Nothing Yet" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (releaseKey (c.song), c.key) << c.song;

    // Two steps: the direct-input name is reduced to its release key, which is row 10's song name,
    // and the title stored under that key is shown.
    EXPECT_EQ (songDisplayName (wolvesDi), "Wolves of the Weir");
    EXPECT_EQ (songDisplayName (getToneSongName (0)), "Crazy Locomotive"); // no release: the key itself
    EXPECT_EQ (releaseStyle (getToneSongName (0)), "");
    EXPECT_EQ (songDisplayName (""), "");
}

// Catalogues other than the shipped one: a broken one lists nothing, keys still lose their
// suffixes and aliases, and titles map to the first release that carries them.
TEST (ReleaseCatalog, InjectedCatalogues)
{
    const auto wolves = getToneSongName (10);
    const auto wolvesDi = getToneSongName (196);
    // The last three parse as objects, but without an entry in releaseNames nothing is listed,
    // even where a style names a real release.
    for (const char* broken : { "{ not json", "[1, 2]", "{\"releaseStyles\": {\"One\": \"Thrash\"}}",
                                "{\"releaseNames\": [\"One\"]}", "{\"releaseNames\": {}}" })
    {
        const auto catalog = parseCatalog (broken);
        EXPECT_TRUE (listedTones (catalog).empty()) << broken;
        EXPECT_EQ (releaseKey (wolvesDi, catalog), wolves) << broken;
        EXPECT_EQ (releaseKey (getToneSongName (183), catalog), "One") << broken;
        EXPECT_EQ (songDisplayName (wolvesDi, catalog), wolves) << broken;
    }
    // Captions stand on their own: without titles a release still has its style, and without
    // styles it has none.
    EXPECT_EQ (releaseStyle (getToneSongName (183), parseCatalog (R"({"releaseStyles": {"One": "Thrash"}})")), "Thrash");
    EXPECT_EQ (releaseStyle ("One", parseCatalog (R"({"releaseNames": {"One": "Onefold"}})")), "");

    // The raw string is cut open to insert row 10's song name as the title of K, so that one title
    // equals a key produced by the suffix rules.
    const auto catalog = parseCatalog (R"({"releaseNames": {"A": "Same", "B": "Same", "K": ")" + wolves
                                       + R"(", "One": ""}, "releaseStyles": {"B": "Fast"}})");
    // A and B carry the same title and A comes first in the document, so A wins.
    EXPECT_EQ (releaseKey ("Same", catalog), "A");
    EXPECT_EQ (releaseKey (wolvesDi, catalog), "K"); // suffix first, then the title
    EXPECT_EQ (songDisplayName (getToneSongName (183), catalog), "One"); // empty title: the key
    EXPECT_EQ (releaseStyle ("B", catalog), "Fast");
    EXPECT_EQ (releaseStyle ("A", catalog), "");
    // These are the rows whose key is One or K here. One counts although its title is empty; rows
    // 192 to 195 belong to a release this catalogue lacks.
    std::vector<int> expected { 183, 184 };
    for (int tone = 186; tone <= 199; ++tone)
        if (tone < 192 || tone > 195)
            expected.push_back (tone);
    EXPECT_EQ (listedTones (catalog), expected);
}

TEST (ReleaseCatalog, LabelRulesOnPartNames)
{
    const auto liveCut = getToneSongName (121);
    // In "12–13 / chorus riff - 0:10-0:20" the leading number goes, then the time range after the
    // last " - ", and the remaining words are capitalised: "Chorus Riff". Renames see the stripped
    // name, which is why "2 / Guitar / track 8" still becomes "Rhythm Guitar".
    const struct
    {
        // Some literals are split after the bytes of a dash because a \x escape takes in all hex
        // digits that follow, and would swallow the start of "1:30" or "13".
        const char* name;
        // "S" stands for a song without rules of its own; the live cut's name switches on the
        // Electric rules, and the same part name under "S" keeps its wording.
        juce::String song;
        // Some ids settle the label whatever the part name says, as the two "anything" rows show;
        // "X" is not one of them.
        const char* id;
        const char* label;
    } cases[] = {
        { "Clean 1 - 0:10-0:28.5", "S", "X", "Clean 1" },
        { "Intro lead - 0:35-1:00", "S", "X", "Intro Lead" },
        { "Guitar / track 8 - 1:26-1:47", "S", "X", "Rhythm Guitar" },
        { "Guitar \xe2\x80\x94 track 8", "S", "X", "Rhythm Guitar" },
        { "Verse - 1:02\xe2\x80\x93" "1:30", "S", "X", "Verse" },     // en dash
        { "Verse - intro", "S", "X", "Verse - Intro" },                  // no time after the last " - "
        { "Verse - 1:02 a", "S", "X", "Verse - 1:02 A" },                // not only time characters
        { "Outro - 0:10 - 0:20", "S", "X", "Outro - 0:10" },             // only the last " - " counts
        { "12\xe2\x80\x93" "13 / chorus riff - 0:10-0:20", "S", "X", "Chorus Riff" },
        { "A2 / lead", "S", "X", "A2 / Lead" },                          // not a leading number
        { "2 / Guitar / track 8", "S", "X", "Rhythm Guitar" },
        { "Solo + sustain - 3:10-3:42", "S", "X", "Solo" },
        { "solo + sustain", "S", "X", "Solo + Sustain" },                // the rename is case-sensitive
        { "LEAD BREAK i - 9:00-9:10", "S", "X", "First Solo" },         // row 216's label, any case
        { "lead break ii", "S", "X", "Second Solo" },
        { "double  space", "S", "X", "Double  Space" },
        { "anything", "S", "OneV2_Bridge", "Bridge" },
        { "anything", "S", "TeenSpiritV2_Solo", "Solo" },
        { "Electric \xe2\x80\x94 pre-solo", liveCut, "X", "Electric Rhythm" },
        { "Electric \xe2\x80\x94 pre-solo", "S", "X", "Electric \xe2\x80\x94 Pre-solo" },
        { "Electric Solo \xe2\x80\x94 5:01 onward", liveCut, "X", "Electric Solo" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sectionLabelFor (utf8 (c.name), c.song, c.id), utf8 (c.label)) << c.name;
}

TEST (ReleaseCatalog, TempoRulesOnSongAndPartNames)
{
    // Clean, acoustic and "Harmony Solo" parts of this song have no tempo, and that is decided
    // before the bar range: "Clean break 110-114" gives 0 while "Riff 110-114" gives 107. Other
    // parts get 111.
    const auto one = getToneSongName (183);
    // In this song "solo" in any case selects 145 and other parts get 75, unlike the
    // case-sensitive "Solo" of the song above.
    const auto liveCut = getToneSongName (121);
    const auto first = getToneSongName (0);
    const struct
    {
        juce::String song;
        const char* tone;
        float bpm;
    } cases[] = {
        { one, "Clean break 110-114", 0.0f },
        { one, "Acoustic", 0.0f },
        { one, "Harmony Solo", 0.0f },
        { one, "harmony solo", 111.0f },       // "Solo" is case-sensitive here
        { one, "Riff 110-114", 107.0f },
        { one, "Riff 115-122", 110.0f },
        { one + " - DI", "Verse", 111.0f },
        { getToneSongName (192), "Verse", 0.0f },
        { liveCut, "SOLO", 145.0f },
        { liveCut, "Verse", 75.0f },
        { liveCut + " - V2", "Verse", 75.0f },
        { first, "", 138.0f },
        { utf8 (locomotiveAliasSong), "", 138.0f },
        { first + " - Tone Only", "", 138.0f },
        { first + " - V2", "", 138.0f },
        { getToneSongName (10) + " - DI", "", 134.0f },
        { "Nobody - Nothing Yet", "", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (songTempoBpm (c.song, c.tone), c.bpm) << c.song << " / " << c.tone;
}
