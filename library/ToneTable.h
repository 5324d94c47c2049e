#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// One song tone: a named part of a song, the rig that plays it and its reference profile.
struct ToneRecord
{
    const char* name;            // UTF-8 part label, often followed by " - " and a time range
    const char* song;            // UTF-8 song name; " - DI" and " - V2" mark the re-recorded releases
    const char* profileJson;     // the tone's profile document (embedded, not NUL-terminated for readers)
    std::int32_t profileJsonSize;
    std::int32_t amp;            // "amp" choice index (row 189 holds 11, clamped by the parameter)
    std::int32_t cab;            // "cab" choice index
    std::int32_t pedal;          // "pedal" choice index, 0 = no pedal
    float drive;
    float pedalDrive;
    float pedalLevel;
    float bass;
    float middle;
    float treble;
    float presence;
    float resonance;
    float master;
    float delay;
    float time;                  // delay time in milliseconds
    float reverb;
    float doubler;
    std::int32_t category;       // 0 listed guitar tone, 3 listed synth tone, 1 and 2 never listed, 4 superseded
    std::int32_t builtInTranspose;
    bool diRecording;
};

constexpr int toneCount = 231;
constexpr int ampModelNameCount = 10;
constexpr int ampVoiceNameCount = 5;

extern const ToneRecord toneTable[toneCount];
extern const char* const ampModelNames[ampModelNameCount];
extern const char* const ampVoiceNames[ampVoiceNameCount];

// A retired title of row 0's release, which the catalogue still maps to "Crazy Locomotive".
extern const char* const locomotiveAliasSong;

// Every accessor clamps its index into the table (or the name list), so no caller reads outside it.
const ToneRecord& toneRecord (int tone) noexcept;
int getToneCount() noexcept;
juce::String getToneName (int tone);
juce::String getToneSongName (int tone);
int getToneBuiltInTranspose (int tone) noexcept;
bool isLibraryTone (int tone) noexcept;
juce::String getAmpModelName (int index);
juce::String getAmpVoiceName (int index);

// The tone's identity: the file name, without extension, of the embedded resource whose data
// pointer and size are the row's profile; empty when no resource matches.
juce::String toneResourceId (int tone);

// The first resource (in table order) whose data and size are exactly these; -1 when none.
int embeddedResourceIndexOf (const char* data, int size) noexcept;

// Semitones the transposer applies: in song mode the tone's built-in transposition plus the
// rounded "transpose" value, in amp mode the rounded value alone; clamped to -12..12.
int effectiveTranspose (bool songMode, int currentTone, float transposeValue) noexcept;
