#pragma once

#include <juce_core/juce_core.h>

// Texts the editor derives from values and names.

// The name with every " (experimental)" and " research" removed.
juce::String stripAmpNameSuffix (const juce::String& name);

// A tempo with three decimals, trailing zeros and then a trailing point removed (120, 98.5).
juce::String tempoText (double bpm);

// "0 st", "+3 st", "-2 st" for the rounded value.
juce::String semitoneText (double value);

// An EQ band's gain: "+3.0 dB", "-1.5 dB"; magnitudes below 0.05 read "0.0 dB".
juce::String eqBandText (double value);

// The Match page's line while a capture runs: its length in seconds with one decimal. Before the
// device has given a rate the capture is still empty; 48000 Hz stands in.
juce::String captureSecondsText (int capturedSamples, double sampleRate);

// The status line's wording of the processor's status text (before the editor's mode rules).
juce::String statusDisplayText (const juce::String& status);
