#include "editor/EditorText.h"
#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

// Pieces of the editor's painting beside the page itself: the Match page's panel and the
// level meters.

void HarmosineEditor::paintMatchPanel (juce::Graphics& g)
{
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
    g.setFont (editorFont (12.0f));
    g.drawFittedText ("40 Hz - 12 kHz", 48, 526, 380, 20, juce::Justification::centredLeft, 1);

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

void HarmosineEditor::drawLevelMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label,
                                      float peak) const
{
    const int x = (int) area.getX(), y = (int) area.getY(), w = (int) area.getWidth();
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f, juce::Font::bold));
    g.drawText (label, x, y, w, 16, juce::Justification::centred, true);

    const float level = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;
    const int lit = juce::roundToInt (juce::jlimit (0.0f, 1.0f, (level + 60.0f) / 60.0f) * 10.0f);
    const float usable = juce::jmax (area.getHeight() - 46.0f, 0.0f);
    const float segment = (usable - 36.0f) / 10.0f;
    for (int i = 0; i < 10 && segment > 0.0f; ++i)
    {
        g.setColour (i >= lit ? Palette::outline : i >= 8 && peak >= 0.99f ? Palette::alert : Palette::accent);
        g.fillRoundedRectangle (area.getX(), area.getY() + 22.0f + usable - (float) (i + 1) * segment - 4.0f * (float) i,
                                area.getWidth(), segment, 3.0f);
    }

    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f));
    g.drawText (juce::String (juce::roundToInt (level)) + " dB", x, (int) (area.getY() + area.getHeight() - 18.0f), w, 16,
                juce::Justification::centred, true);
}
