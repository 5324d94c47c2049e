/*
 * Finds a song's key and playing hint by scanning a fixed table for its full name. Recording
 * endings come off before the scan, and the table's raw bytes become strings only through utf8.
 */
#include "editor/SongInfo.h"

namespace
{
struct SongInfoRow
{
    // Compared whole and case-sensitively, so the spelling must equal the caller's, artist
    // included where the row has one.
    const char* song;
    // A hex escape swallows any hex digits after it, so a letter from a to f behind a sign needs
    // its own literal.
    const char* shortKey;
    const char* description;
    const char* note;
};

// UTF-8 texts: the key symbols use the sharp and flat signs.
const SongInfoRow songInfoRows[] {
    { "Corvin Ashdale - Long Road to Marrow", "Am", "A minor", "The solo leans on the A minor pentatonic at the fifth fret." },
    { "One", "Bm", "B minor", "Intro arpeggios ring on open strings; the riffs move to E minor." },
    { "Glasshouse Youth - Static Hymn", "Fm", "F minor", "Four-chord verse and chorus; the guitar is tuned a half-step down." },
    { "Ossory Lane - Wolves of the Weir", "C\xe2\x99\xaf" "m", "C sharp minor", "Down-tuned riffs; tune a whole step down to play along." },
    { "Vireo Street - Concrete Garden", "G", "G major", "" },
    { "Hollin Grey - Quarry Blues", "E", "E major (blues)", "Twelve-bar form; bends sit on the minor third." },
    { "Nadia Corwen - Paper Satellites", "D", "D major", "Let the open D and A strings ring under the chords." },
    { "Bramblegate - Thunder Parish", "A", "A major", "" },
    { "Ilse Varga - Borrowed Thunder", "E\xe2\x99\xad", "E flat major", "Played a half-step down from E shapes." },
    { "Kestrel Nine - Wildfire Telegraph", "Em", "E minor", "The twin lead harmonises in thirds." },
    { "Marsh Lantern - Willow Static", "F\xe2\x99\xaf" "m", "F sharp minor", "" },
    { "Odile Sparrow - Harbour Lights", "B\xe2\x99\xad", "B flat major", "Funky rhythm on the top three strings." },
    { "Greyhaven - Motorway Psalm", "Dm", "D minor", "Drop D tuning for the low riff." },
    { "Tamsin Keel - Glass Horizon", "C", "C major", "The delay repeats on dotted eighths." },
    { "Stormcellar - Drop Tuned Heart", "C\xe2\x99\xaf", "C sharp (drop C sharp)", "A semitone below drop D." },
};

// The plain char constructor of juce::String expects ASCII, which would garble the sharp and flat
// signs.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
} // namespace

SongInfo lookupSongInfo (const juce::String& song)
{
    // Recursion removes stacked endings in any order: "One - DI - V2" becomes "One - DI", then
    // "One". Every step shortens the name, so it ends.
    for (const char* ending : { " - Tone Only", " - DI", " - V2" })
        if (song.endsWith (ending))
            return lookupSongInfo (song.dropLastCharacters (juce::String (ending).length()));
    for (const auto& row : songInfoRows)
        if (song == utf8 (row.song))
            return { utf8 (row.shortKey), utf8 (row.description), utf8 (row.note) };
    // The escaped bytes are the long dash shown in place of a key.
    return { utf8 ("\xe2\x80\x94"), "Not verified", {} };
}
