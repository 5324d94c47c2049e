/*
 * Pure formatting helpers that turn numbers and processor messages into display text, keeping no
 * state between calls.
 */
#include "editor/EditorText.h"

#include <cmath>

juce::String stripAmpNameSuffix (const juce::String& name)
{
    return name.replace (" (experimental)", "").replace (" research", "");
}

juce::String tempoText (double bpm)
{
    auto text = juce::String (bpm, 3);
    // Two separate trims: 120.000 becomes "120." and then "120", while one trim of both characters
    // would leave "12".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

juce::String semitoneText (double value)
{
    const int n = juce::roundToInt (value);
    if (n == 0)
        return "0 st";
    return (n > 0 ? "+" : "") + juce::String (n) + " st";
}

juce::String eqBandText (double value)
{
    // Otherwise 0.04 would read "+0.0 dB".
    if (std::abs (value) < 0.05)
        value = 0.0;
    return (value > 0.0 ? "+" : "") + juce::String (value, 1) + " dB";
}

juce::String captureSecondsText (int capturedSamples, double sampleRate)
{
    return juce::String (capturedSamples / (sampleRate > 0.0 ? sampleRate : 48000.0), 1) + " seconds / click Finish when ready";
}

juce::String statusDisplayText (const juce::String& s)
{
    // The first match wins, so the order of these tests matters.
    if (s.containsIgnoreCase ("restored"))
        return "Ready to play.";
    if (s.containsIgnoreCase ("cached performance") || s.startsWith ("Matched."))
        return "EQ Match applied.";
    // updateStatusLine compares against this exact sentence; change both together.
    if (s.containsIgnoreCase ("play once") || s.containsIgnoreCase ("Play and Learn") || s.containsIgnoreCase ("learn your guitar"))
        return "Use Learn my guitar to calibrate EQ Match.";
    return stripAmpNameSuffix (s);
}
