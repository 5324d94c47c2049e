/*
 * Decides how the tones of the table are presented: which release a song belongs to, whether a
 * tone is listed, and its section label and tempo. releaseKey reduces the variants of a song name
 * to one key, which the listing, title and style lookups share. Labels and tempos come from the
 * row texts alone, without the catalogue. The special cases are tested before the general rules,
 * so the order of the tests matters.
 */
#include "library/ReleaseCatalog.h"

#include "library/ToneTable.h"

#include "VevudururResources.h"

// The rules name songs by the rows that carry them, so they follow the table's texts:
// the second recordings (rows 183..191 and 192..195), the live cut (rows 121..123) and row 40.
namespace
{
juce::String withoutSuffix (const juce::String& text, const char* suffix)
{
    return text.endsWith (suffix) ? text.dropLastCharacters (juce::String (suffix).length()) : text;
}

juce::String oneSong() { return getToneSongName (183); }
juce::String teenSpiritSong() { return getToneSongName (192); }
juce::String liveCutSong() { return getToneSongName (121); }

// A property looked up by walking the object, so no identifier is made from an arbitrary text.
const juce::var* findProperty (const juce::var& object, const juce::String& name)
{
    // A value that is not an object has no properties and gives null. The pointer refers into the
    // object itself, so use it only while the object lives unchanged.
    if (auto* properties = object.getDynamicObject())
        for (const auto& property : properties->getProperties())
            if (property.name.toString() == name)
                return &property.value;
    return nullptr;
}

// The text a release has in one of the catalogue's tables; empty when it has none.
juce::String releaseEntry (const juce::var& catalog, const char* table, const juce::String& key)
{
    const auto* entry = key.isEmpty() ? nullptr : findProperty (catalog[table], key);
    return entry != nullptr ? entry->toString() : juce::String();
}

// "Intro - 0:10-0:28.5" loses its time range; a name whose last " - " is not followed by one stays.
juce::String withoutTimeRange (const juce::String& name)
{
    const int k = name.lastIndexOf (" - ");
    if (k < 0)
        return name;
    const auto tail = name.substring (k + 3);
    const juce::String timeCharacters (juce::CharPointer_UTF8 ("0123456789:.-\xe2\x80\x93 "));
    // The colon is what marks a time: "Intro - 0:10-0:28.5" becomes "Intro", while "Riff - 2"
    // keeps its number.
    return tail.containsChar (':') && tail.containsOnly (timeCharacters) ? name.substring (0, k) : name;
}

// "2 / Verse riff" names the part after its track number.
juce::String withoutLeadingNumber (const juce::String& label)
{
    const int slash = label.indexOf (" / ");
    const juce::String numberCharacters (juce::CharPointer_UTF8 ("0123456789\xe2\x80\x93-"));
    // For "2 / Verse riff" the slash is found at 1 and the text from 4 on is kept; "Clean / Lead"
    // stays whole because its front part is not a number.
    return slash >= 0 && label.substring (0, slash).containsOnly (numberCharacters) ? label.substring (slash + 3) : label;
}

// Every word starts with a capital; spacing is kept as it was.
juce::String capitalisedWords (const juce::String& label)
{
    juce::String result;
    bool wordStart = true;
    for (auto p = label.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (wordStart && juce::CharacterFunctions::isLowerCase (c))
            c = juce::CharacterFunctions::toUpperCase (c);
        result += c;
        // Only a space begins a new word, so "pre-solo part" becomes "Pre-solo Part".
        wordStart = c == ' ';
    }
    return result;
}
} // namespace

juce::var parseCatalog (const juce::String& text)
{
    // Text that is not valid JSON gives a void var; lookups in it find nothing, so no tone is
    // listed.
    return juce::JSON::parse (text);
}

const juce::var& catalogJson()
{
    namespace VR = VevudururResources;
    // Parsed on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const juce::var catalog = parseCatalog (juce::String::fromUTF8 (VR::LaunchPlan_json, VR::LaunchPlan_jsonSize));
    return catalog;
}

juce::String releaseKey (const juce::String& song, const juce::var& catalog)
{
    // Takes one suffix off per call and starts again, so stacked suffixes go in whatever order
    // they come: "X - V2 - DI" becomes "X - V2", then "X".
    for (const char* suffix : { " - Tone Only", " - DI", " - V2" })
        if (song.endsWith (suffix))
            return releaseKey (withoutSuffix (song, suffix), catalog);

    // The suffix is already gone from the song by now, so the table's name must lose it too before
    // the two can match.
    if (song == withoutSuffix (oneSong(), " - V2"))
        return "One";
    if (song == getToneSongName (40))
        return "The Soldier";
    if (song == juce::CharPointer_UTF8 (locomotiveAliasSong))
        return "Crazy Locomotive";

    // The table maps keys to titles and is searched backwards here, so a song given by its title
    // finds its key. A song that matches no title serves as its own key.
    if (auto* names = catalog["releaseNames"].getDynamicObject())
        for (const auto& release : names->getProperties())
            if (release.value.toString() == song)
                return release.name.toString();
    return song;
}

bool isListedTone (int tone, const juce::var& catalog)
{
    // The range check comes first because the calls after it use the index to look up the table.
    if (tone < 0 || tone >= toneCount || ! isLibraryTone (tone))
        return false;

    const auto id = toneResourceId (tone);
    const auto song = getToneSongName (tone);
    const bool catalogued = findProperty (catalog["releaseNames"], releaseKey (song, catalog)) != nullptr;

    // Song and id must both match; a row with only one of them falls through to the rules below.
    // The double-kick part stays hidden even when its release is catalogued.
    if (song == oneSong() && id.startsWith ("OneV2_"))
        return id != "OneV2_DoubleKick" && catalogued;
    if (song == teenSpiritSong() && id.startsWith ("TeenSpiritV2_"))
        return catalogued;
    // This branch returns for every row of the song, so a further row with the same song name
    // stays unlisted until its id is added here.
    if (song == liveCutSong())
        return (id == toneResourceId (121) || id == toneResourceId (122) || id == toneResourceId (123)) && catalogued;
    if (song.endsWith (" - DI") && id.startsWith ("DIFit_"))
        return catalogued;
    // These ids are accepted whatever song name their row carries.
    return (id == "OneV2_Acoustic" || id == "OneV2_Solo" || id == "OneV2_HarmonySolo") && catalogued;
}

juce::String songDisplayName (const juce::String& song, const juce::var& catalog)
{
    const auto key = releaseKey (song, catalog);
    const auto title = releaseEntry (catalog, "releaseNames", key);
    // A release without a title is shown by its key, so the name is blank only for a blank key.
    return title.isNotEmpty() ? title : key;
}

juce::String releaseStyle (const juce::String& song, const juce::var& catalog)
{
    return releaseEntry (catalog, "releaseStyles", releaseKey (song, catalog));
}

juce::String sectionLabel (int tone)
{
    return sectionLabelFor (getToneName (tone), getToneSongName (tone), toneResourceId (tone));
}

juce::String sectionLabelFor (const juce::String& name, const juce::String& song, const juce::String& resourceId)
{
    static const std::pair<const char*, const char*> fixedById[] = {
        { "OneV2_Chorus", "Chorus" },
        { "OneV2_Bridge", "Bridge" },
        { "OneV2_Breakdown", "Breakdown" },
        { "TeenSpiritV2_Solo", "Solo" },
    };
    // The id decides before any text rule, so these labels hold even when the name of the row is
    // reworded.
    for (const auto& [id, label] : fixedById)
        if (resourceId == id)
            return label;

    if (song == liveCutSong())
    {
        if (name == juce::CharPointer_UTF8 ("Electric \xe2\x80\x94 pre-solo"))
            return "Electric Rhythm";
        if (name == juce::CharPointer_UTF8 ("Electric Solo \xe2\x80\x94 5:01 onward"))
            return "Electric Solo";
    }

    // For example, "2 / Verse riff - 0:10-0:28" first loses its time range, then its number, and
    // ends as "Verse Riff".
    const auto label = withoutLeadingNumber (withoutTimeRange (name));
    if (label == "Guitar / track 8" || label == juce::CharPointer_UTF8 ("Guitar \xe2\x80\x94 track 8"))
        return "Rhythm Guitar";
    if (label == "Solo + sustain")
        return "Solo";
    // Both sides lose their time range before the comparison, so a tone with the same name but
    // other times gets the label too. Rows 216 and 217 are fixed positions: moving them in the
    // table means changing the numbers here.
    if (label.equalsIgnoreCase (withoutTimeRange (getToneName (216))))
        return "First Solo";
    if (label.equalsIgnoreCase (withoutTimeRange (getToneName (217))))
        return "Second Solo";
    return capitalisedWords (label);
}

float songTempoBpm (const juce::String& song, const juce::String& toneName)
{
    auto lookup = song == juce::CharPointer_UTF8 (locomotiveAliasSong) ? juce::String ("Crazy Locomotive") : song;
    // The " - V2" ending stays on for now, because the next two tests compare with the full song
    // texts of the table.
    lookup = withoutSuffix (withoutSuffix (lookup, " - Tone Only"), " - DI");

    if (lookup == teenSpiritSong())
        return 0.0f;
    if (lookup == oneSong())
    {
        // Its parts differ in tempo; the clean, acoustic and solo parts carry none.
        if (toneName.startsWith ("Clean") || toneName.startsWith ("Acoustic") || toneName.contains ("Solo"))
            return 0.0f;
        // The numbers are matched as text within the tone's name: "110-114" gives 107 BPM,
        // "115-122" gives 110 and other names give 111. Solo parts have already left with 0.
        if (toneName.contains ("110-114"))
            return 107.0f;
        return toneName.contains ("115-122") ? 110.0f : 111.0f;
    }
    lookup = withoutSuffix (lookup, " - V2");
    if (lookup == liveCutSong())
        return toneName.containsIgnoreCase ("solo") ? 145.0f : 75.0f;

    // An entry's row serves only to supply a song name, so its tempo holds for every row of that
    // song. The first match wins, and a result of 0 means that no tempo is known.
    for (const auto& entry : songTempoTable)
        if (lookup == juce::CharPointer_UTF8 (toneTable[entry.keyRow].song))
            return entry.bpm;
    return 0.0f;
}

float getToneTempo (int tone)
{
    return songTempoBpm (getToneSongName (tone), getToneName (tone));
}

// Pairs of a row in toneTable and a tempo in BPM. Rows inserted or moved there shift the songs
// these numbers point to, so update both together. Keep songTempoCount equal to the number of
// entries: a larger count fills the rest with zeros, which read as row 0 at 0 BPM.
const SongTempo songTempoTable[songTempoCount] = {
    { 0, 138.0f },   { 1, 212.0f },   { 2, 100.0f },   { 3, 240.0f },   { 4, 160.0f },   { 5, 134.0f },
    { 6, 105.0f },   { 8, 135.0f },   { 9, 126.0f },   { 10, 134.0f },  { 12, 190.0f },  { 14, 119.0f },
    { 19, 143.0f },  { 37, 138.0f },  { 38, 104.0f },  { 39, 173.0f },  { 40, 160.0f },  { 41, 148.0f },
    { 55, 125.0f },  { 58, 158.0f },  { 59, 117.0f },  { 75, 105.0f },  { 79, 162.0f },  { 81, 173.0f },
    { 84, 125.0f },  { 86, 105.0f },  { 100, 160.0f }, { 119, 119.0f }, { 124, 120.0f }, { 125, 98.0f },
    { 126, 99.0f },  { 15, 191.0f },  { 20, 198.0f },  { 24, 124.0f },  { 26, 120.0f },  { 31, 116.0f },
    { 42, 112.0f },  { 47, 207.0f },  { 61, 143.0f },  { 67, 106.0f },  { 89, 89.0f },   { 95, 143.0f },
    { 103, 143.0f }, { 107, 131.0f }, { 113, 158.0f },
};
