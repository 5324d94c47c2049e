/*
 * Paints the Match panel from the processor's learning state and match flag, which together choose
 * the wording, the colours and whether the stability bar appears. The graph itself is left to
 * drawMatchDisplay, which reads the same state again. Learning takes precedence over an existing
 * match throughout, so a new capture hides the calibrated texts until it ends.
 */
#include "editor/EditorText.h"
#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"


// The Match page's panel: its headline and subline, the graph, and the capture's progress.

void HarmosineEditor::paintMatchPanel (juce::Graphics& g)
{
    // Loaded once, so that headline, subline and progress agree within one paint even if the state
    // changes meanwhile.
    const int state = processor.learnState.load();
    const bool learning = state == 1 || state == 2;
    const bool matched = processor.matchValid.load();
    g.setColour (Palette::surface);
    g.fillRoundedRectangle (24.0f, 160.0f, 1132.0f, 400.0f, 9.0f);
    g.setColour (Palette::text);
    g.setFont (editorFont (25.0f, juce::Font::bold));
    g.drawFittedText (learning ? "Listen to your guitar" : matched ? "Your tone, calibrated" : "Find your sound", 48, 177,
                      700, 38, juce::Justification::centredLeft, 1);
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (14.0f));
    g.drawFittedText (learning  ? "Relative spectrum / your guitar and target"
                      : matched ? "Applied EQ correction / boosts and cuts in dB"
                                : "Target spectrum / relative level",
                      48, 219, 760, 24, juce::Justification::centredLeft, 1);
    drawMatchDisplay (g, { 80.0f, 279.0f, 1020.0f, 223.0f });
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (12.0f));
    g.drawFittedText ("40 Hz - 12 kHz", 48, 526, 380, 20, juce::Justification::centredLeft, 1);

    // This hint stays only when there is neither a capture nor a match.
    juce::String progress = "Play low, middle and high notes, then finish the capture.";
    if (learning)
        progress = captureSecondsText (processor.capturedSamples.load(), processor.getSampleRate());
    else if (matched)
        progress = "Calibrated for this session";
    g.setColour (matched && ! learning ? Palette::accent : Palette::textMuted);
    g.setFont (editorFont (16.0f));
    g.drawFittedText (progress, 48, 580, 1050, 30, juce::Justification::centredLeft, 1);

    if (learning)
    {
        // Limited to 0..1 so that the bar cannot leave its 360-pixel track; a stability of 0.5
        // fills 180 pixels.
        const float stability = juce::jlimit (0.0f, 1.0f, processor.captureStability.load());
        g.setColour (Palette::outline);
        g.fillRoundedRectangle (48.0f, 620.0f, 360.0f, 4.0f, 2.0f);
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (48.0f, 620.0f, 360.0f * stability, 4.0f, 2.0f);
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (13.0f));
        g.drawFittedText ("Sample stability", 430, 610, 240, 24, juce::Justification::centredLeft, 1);
    }
}
