#pragma once

#include <juce_core/juce_core.h>

// The key a song is played in, shown on the library's song badges and tooltips.
struct SongInfo
{
    juce::String shortKey;    // "F♯m", "E♭"
    juce::String description; // "F sharp minor"
    juce::String note;        // a playing hint, may be empty
};

// The entry of a song (a release key or a tone-table song name; the recording endings
// " - Tone Only", " - DI" and " - V2" are cut off first). A song without one reads "—",
// "Not verified" and no note.
SongInfo lookupSongInfo (const juce::String& song);
