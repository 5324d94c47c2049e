/*
 * Draws the tuner display from three fields, note, cents and frequency, which the card itself does
 * not change while painting. A note below 0 means nothing is heard, and the text methods and paint
 * each test for it before using the other two. Painting runs from the texts to the scale and then
 * the needle, so the needle lies over the tick marks.
 */
#include "editor/cards/TunerCard.h"

#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

namespace editorCards
{
namespace
{
const char* const noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

// MIDI notes count semitones with C at multiples of 12, so note 69 gives 69 % 12 = 9, an A.
juce::String TunerCard::noteText() const { return note >= 0 ? juce::String (noteNames[note % 12]) : juce::String ("--"); }

juce::String TunerCard::frequencyText() const
{
    return note >= 0 ? juce::String (frequency, 1) + " Hz" : juce::String ("Play a single string");
}

juce::String TunerCard::verdictText() const
{
    if (note < 0)
        return {};
    if (inTune())
        return "IN TUNE";
    // A negative number brings its own minus sign, so only the sharp text adds a plus: -12.4 reads
    // "FLAT  -12 c".
    const int rounded = juce::roundToInt (cents);
    return cents < 0.0f ? "FLAT  " + juce::String (rounded) + " c" : "SHARP  +" + juce::String (rounded) + " c";
}

void TunerCard::paint (juce::Graphics& g)
{
    paintFrame (g);
    const int w = getWidth();
    const float d = (float) (w - 68);
    // Maps cents to x with a 34 px margin on both sides: at a width of 468, d is 400, so -50 lands
    // on 34, 0 on 234 and +50 on 434.
    const auto scaleX = [d] (float c) { return 34.0f + (c + 50.0f) / 100.0f * d; };
    const bool shown = note >= 0;
    const auto status = inTune() ? Palette::accent : shown ? Palette::warm : Palette::textMuted;

    g.setColour (shown ? juce::Colours::white : Palette::textMuted);
    g.setFont (editorFont (68.0f, juce::Font::bold));
    g.drawText (noteText(), 0, 44, w, 84, juce::Justification::centred, false);
    if (shown)
    {
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (18.0f, juce::Font::bold));
        // Octave number with middle C (note 60) in octave 4: 60 / 12 - 1 = 4.
        g.drawText (juce::String (note / 12 - 1), w / 2 + 44, 94, 40, 24, juce::Justification::centredLeft, false);
    }
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (12.0f));
    g.drawText (frequencyText(), 0, 128, w, 18, juce::Justification::centred, true);

    g.setColour (Palette::accent.withAlpha (0.12f));
    // The tinted band covers 45% to 55% of the scale, which is -5 to +5 cents; keep it in step
    // with the limit in inTune.
    g.fillRoundedRectangle (34.0f + 0.45f * d, 172.0f, 0.1f * d, 40.0f, 4.0f);
    for (int c = -50; c <= 50; c += 10)
    {
        const bool major = c == 0 || std::abs (c) == 50;
        const float h = major ? 40.0f : 20.0f;
        g.setColour (c == 0 ? Palette::accent : Palette::outline.brighter (0.3f));
        g.fillRect (scaleX ((float) c) - 1.0f, 192.0f - h / 2.0f, 2.0f, h);
    }
    if (shown)
    {
        const float x = scaleX (juce::jlimit (-50.0f, 50.0f, cents));
        g.setColour (status.withAlpha (0.25f));
        g.fillRoundedRectangle (x - 7.0f, 164.0f, 14.0f, 56.0f, 7.0f);
        g.setColour (status);
        g.fillRoundedRectangle (x - 2.5f, 164.0f, 5.0f, 56.0f, 2.5f);
    }
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f, juce::Font::bold));
    g.drawText ("-50", 20, 220, 40, 14, juce::Justification::centredLeft, false);
    g.drawText ("+50", (int) d + 8, 220, 40, 14, juce::Justification::centredRight, false);

    g.setColour (status);
    g.setFont (editorFont (14.0f, juce::Font::bold));
    g.drawText (verdictText(), 0, 238, w, 20, juce::Justification::centred, false);
}
} // namespace editorCards
