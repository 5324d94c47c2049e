/*
 * Draws the metronome icon at fixed pixel coordinates, with its toggle state choosing colour,
 * background and pendulum side.
 */
#include "editor/views/MetronomeButton.h"

#include "editor/Palette.h"

namespace editorViews
{
void MetronomeButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const auto c = on ? Palette::accent : Palette::textMuted;
    // The on state wins over hovering, and a fill of zero skips the background altogether.
    const float fill = on ? 0.18f : highlighted ? 0.1f : 0.0f;
    if (fill > 0.0f)
    {
        g.setColour (c.withAlpha (fill));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }

    g.setColour (c);
    juce::Path body;
    body.startNewSubPath (9.0f, 25.0f);
    body.lineTo (13.0f, 5.0f);
    body.lineTo (19.0f, 5.0f);
    body.lineTo (23.0f, 25.0f);
    body.closeSubPath();
    g.strokePath (body, juce::PathStrokeType (1.5f));
    g.drawLine (8.0f, 26.0f, 24.0f, 26.0f, 1.5f);
    // The pendulum turns about (16, 23). The weight's centre lies half a pixel from the line's tip
    // on either side, so move both together.
    g.drawLine (16.0f, 23.0f, on ? 23.0f : 12.0f, 9.0f, 1.5f);
    g.fillEllipse (on ? 20.0f : 9.0f, 7.0f, 5.0f, 5.0f);
}
} // namespace editorViews
