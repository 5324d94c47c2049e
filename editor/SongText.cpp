/*
 * Turns tone and song names into the titles, roles and ordering of the library. buildSongGroups
 * fills two parallel lists, names and tones, where one index means one song. sortedSongOrder then
 * leaves the names in place and returns indices, so the same index still reaches a song's tones.
 */
#include "editor/SongText.h"

#include "editor/Palette.h"
#include "library/ReleaseCatalog.h"
#include "library/ToneTable.h"

#include <algorithm>
#include <numeric>

// Cuts the artist at the first " - " but keeps recording endings. They are set aside first because
// they contain the same separator: "One - DI" would otherwise shrink to "DI".
juce::String songBaseName (const juce::String& name)
{
    for (const char* ending : { " - Tone Only", " - DI", " - V2" })
        if (name.endsWith (ending))
            return songBaseName (name.dropLastCharacters (juce::String (ending).length())) + ending;
    const int dash = name.indexOf (" - ");
    return (dash >= 0 ? name.substring (dash + 3) : name).trim();
}

SongTitle songTitleParts (const juce::String& displayName)
{
    return { {}, songBaseName (songDisplayName (displayName)) };
}

// Empty parts are skipped so no stray separator appears: "A", "", "B" gives "A / B".
juce::String joinedParts (std::initializer_list<juce::String> parts)
{
    juce::StringArray kept;
    for (const auto& part : parts)
        if (part.isNotEmpty())
            kept.add (part);
    return kept.joinIntoString (" / ");
}

// Matches substrings, and the first hit wins, so "Clean lead" is Clean.
juce::String toneRole (const juce::String& label)
{
    const auto l = label.toLowerCase();
    const auto any = [&l] (std::initializer_list<const char*> words)
    { return std::any_of (words.begin(), words.end(), [&l] (const char* w) { return l.contains (w); }); };
    if (any ({ "acoustic" }))
        return "Acoustic";
    if (any ({ "clean" }))
        return "Clean";
    if (any ({ "lead", "solo", "melody" }))
        return "Lead";
    if (any ({ "rhythm", "crunch", "riff" }))
        return "Rhythm";
    return "Tone";
}

juce::Colour toneRoleColour (const juce::String& role)
{
    if (role == "Lead")
        return juce::Colour (0xffff7a80);
    if (role == "Rhythm")
        return juce::Colour (0xffffb15e);
    if (role == "Clean" || role == "Acoustic")
        return juce::Colour (0xff8fd5ff);
    return Palette::textMuted;
}

// Reads a start time in seconds after the last " - ": "Solo - 1:30" gives 90. Names without one
// get a huge key and sort last.
double tonePartTimeKey (int tone)
{
    const auto name = getToneName (tone);
    const int dash = name.lastIndexOf (" - ");
    const auto t = dash >= 0 ? name.substring (dash + 3) : name;
    const int colon = t.indexOfChar (':');
    if (colon >= 1 && t.substring (0, colon).containsOnly ("0123456789"))
        return t.substring (0, colon).getIntValue() * 60.0 + t.substring (colon + 1).getDoubleValue();
    return 1.0e9;
}

SongGroups buildSongGroups()
{
    SongGroups groups;
    for (int i = 0; i < getToneCount(); ++i)
    {
        if (! isLibraryTone (i) || ! isListedTone (i))
            continue;
        const auto name = songDisplayName (getToneSongName (i));
        auto found = std::find (groups.names.begin(), groups.names.end(), name);
        if (found == groups.names.end())
        {
            groups.names.push_back (name);
            groups.tones.emplace_back();
            // Appending may reallocate the vector, so the iterator is taken anew.
            found = groups.names.end() - 1;
        }
        groups.tones[(size_t) (found - groups.names.begin())].push_back (i);
    }
    // Stable, so parts with equal or no times stay in tone order.
    for (auto& tones : groups.tones)
        std::stable_sort (tones.begin(), tones.end(),
                          [] (int a, int b) { return tonePartTimeKey (a) < tonePartTimeKey (b); });
    return groups;
}

// Ignores artist and case first, and natural order puts "Track 2" before "Track 10". The full name
// and then an exact comparison break ties, so names differing only in case still have a fixed
// order.
bool compareLibraryRows (const std::vector<juce::String>& songNames, int songA, int songB)
{
    const auto& a = songNames[(size_t) songA];
    const auto& b = songNames[(size_t) songB];
    if (const int base = songBaseName (a).compareNatural (songBaseName (b), false); base != 0)
        return base < 0;
    if (const int whole = a.compareNatural (b, false); whole != 0)
        return whole < 0;
    return a < b;
}

// Names "B", "A" return 1, 0.
std::vector<int> sortedSongOrder (const std::vector<juce::String>& names)
{
    std::vector<int> order (names.size());
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(),
                      [&names] (int a, int b) { return compareLibraryRows (names, a, b); });
    return order;
}
