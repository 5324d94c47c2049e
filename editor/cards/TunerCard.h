#pragma once

#include "editor/ToolCard.h"

#include <cmath>

namespace editorCards
{
// The tuner's card: nearest note, octave and frequency of the string played, and a cents
// scale from -50 to +50 with a needle and a verdict. The editor's tuner step writes the three
// display fields while the card is shown.
class TunerCard : public ToolCard
{
public:
    void paint (juce::Graphics&) override;

    float frequency = 0.0f; // Hz of the smoothed note; 0 without a note
    float cents = 0.0f;     // -50..+50 from the nearest note
    int note = -1;          // nearest MIDI note number; -1 without a note

    // The texts the card shows for its fields.
    juce::String noteText() const;
    juce::String frequencyText() const;
    juce::String verdictText() const;
    bool inTune() const { return note >= 0 && std::abs (cents) < 5.0f; }
};
} // namespace editorCards
