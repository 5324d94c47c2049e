#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What the song browser and the library sidebar read for a song or a tone, worked out from
// the tone table's names and the catalogue.

// The name without its artist (the text before the first " - "), the recording endings
// " - Tone Only", " - DI" and " - V2" kept.
juce::String songBaseName (const juce::String& name);

// Display names carry no artist, so the artist comes out empty.
struct SongTitle
{
    juce::String artist, title;
};
SongTitle songTitleParts (const juce::String& displayName);

// The non-empty parts joined by " / ": with no artist a line reads "Lead / Intro", not " / Lead / Intro".
juce::String joinedParts (std::initializer_list<juce::String> parts);

// "Acoustic", "Clean", "Lead", "Rhythm" or "Tone", by the words of a section label.
juce::String toneRole (const juce::String& label);
juce::Colour toneRoleColour (const juce::String& role);

// A tone's start in seconds from the "m:ss" of its name; untimed parts sort last (1e9).
double tonePartTimeKey (int tone);

// The listed tones grouped by their song's display name, in the order songs first appear in
// the tone table, each group in part-time order.
struct SongGroups
{
    std::vector<juce::String> names;
    std::vector<std::vector<int>> tones;
};
SongGroups buildSongGroups();

// True when song a sorts before song b: by base name, then whole name, naturally and ignoring case.
bool compareLibraryRows (const std::vector<juce::String>& songNames, int a, int b);
// The indices of `names` in that order (a stable sort).
std::vector<int> sortedSongOrder (const std::vector<juce::String>& names);
