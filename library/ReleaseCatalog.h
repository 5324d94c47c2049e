#pragma once

#include <juce_core/juce_core.h>

// The release catalogue and the display rules over the song-tone table: which release a song
// belongs to, which tones the library offers, the short label of a tone in its song's part list
// and a song's tempo. The catalogue is the embedded "LaunchPlan.json"; every function that reads it
// also takes another parsed catalogue, so documents other than the shipped one can be checked.

juce::var parseCatalog (const juce::String& text);

// The embedded catalogue, parsed on the first call (thread-safe) and kept for the process.
const juce::var& catalogJson();

// A song name without its recording suffixes, through the fixed aliases, named by its catalogue
// key when the song is one of the catalogue's display titles.
juce::String releaseKey (const juce::String& song, const juce::var& catalog = catalogJson());

// Whether the library offers the tone; false for an index outside the table.
bool isListedTone (int tone, const juce::var& catalog = catalogJson());

// The title shown for a song: its release's display title, or the release key when it has none.
juce::String songDisplayName (const juce::String& song, const juce::var& catalog = catalogJson());

// The one-line style caption of a song's release; empty when the catalogue has none.
juce::String releaseStyle (const juce::String& song, const juce::var& catalog = catalogJson());

// The short label a tone is shown under in its song's part list (index clamped into the table).
juce::String sectionLabel (int tone);

// The label rules applied to one part name of a song; `resourceId` picks the fixed labels.
juce::String sectionLabelFor (const juce::String& name, const juce::String& song, const juce::String& resourceId);

// A song's tempo in BPM, 0 when it has none; some songs' tempo depends on the part (tone name).
float songTempoBpm (const juce::String& song, const juce::String& toneName);

// songTempoBpm of a row's song and name (index clamped into the table).
float getToneTempo (int tone);

// The tempo table: the song of row `keyRow` (the first row that carries it) and its tempo.
struct SongTempo
{
    int keyRow;
    float bpm;
};

constexpr int songTempoCount = 45;
extern const SongTempo songTempoTable[songTempoCount];
