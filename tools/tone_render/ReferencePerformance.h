#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// How one song's guitarist plays and what they play on: everything that tells one reference
// performance from another before the rig. Derived from the tone row, so renders repeat.
struct PerformanceStyle
{
    std::uint64_t seed = 1;            // the order and timing of the phrase
    bool acoustic = false;             // a flat-top's body and piezo instead of a magnetic pickup
    double pickupHz = 3000.0;          // the pickup's resonance with the cable: 2..3.2 kHz humbucker, 3.5..5.5 single coil
    double pickupQ = 1.5;
    double pickupPosition = 0.1;       // fraction of the string length from the bridge (0.08 bridge .. 0.3 neck)
    double pickPosition = 0.13;        // where the pick strikes, same measure
    double decayScale = 1.0;           // string life: old, heavy strings die sooner
    float brightness = 0.5f;           // weight of the newer sample in the string's loss filter
    float pickSmoothing = 0.55f;       // a soft, round pick (small) to a hard, bright one (large)
    float peakLevel = 0.4f;            // at the interface input
    int transpose = 0;                 // the song's tuning, in semitones
    int keyOffset = 0;                 // the song's key against E
    float singleShare = 1.0f, chordShare = 1.0f, muteShare = 1.0f;
    int leadLow = 57;                  // lowest note of single-note lines (MIDI)
};

// A style for a tone: its resource id seeds the player, its part name decides what is played
// (riffs, chords, lines, arpeggios, acoustic strumming) and its transposition the tuning.
PerformanceStyle referenceStyle (const juce::String& resourceId, const juce::String& partName, int transpose);

// About 16 seconds of guitar DI in that style from plucked strings, with a short silent tail,
// peaking at the style's level. The same bytes on every run and platform (own integer noise).
juce::AudioBuffer<float> makeReferencePerformance (double sampleRate, const PerformanceStyle& style);
