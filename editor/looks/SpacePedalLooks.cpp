/*
 * Paints the pedal knobs and the footswitch overlays, choosing each variant from an integer
 * property on the control. A knob is built back to front: shadow, body, then a pointer at the
 * angle that the slider's proportion gives. KnobLook's layout method sets the rectangle the knob
 * is later drawn in, so the two must agree on the strip kept for the value text. The looks store
 * nothing between paints.
 */
#include "editor/looks/SpacePedalLooks.h"

#include "editor/looks/EditorLooks.h"

namespace spacePedals
{
namespace
{
// A control without the property yields a void var, which converts to 0 and so is drawn as kind 0.
int pedalKind (const juce::Component& c) { return (int) c.getProperties()["spacePedal"]; }

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}
} // namespace

void KnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float startAngle,
                                 float endAngle, juce::Slider& slider)
{
    const int kind = pedalKind (slider);
    const auto area = juce::Rectangle<int> (x, y, width, height).reduced (4).toFloat();
    const auto c = area.getCentre();
    const float r = 0.5f * juce::jmax (0.0f, juce::jmin (area.getWidth(), area.getHeight()));
    const float angle = startAngle + pos * (endAngle - startAngle);
    // Must stay a named local: it fades everything drawn below as one group and ends the fade when
    // the method returns.
    const editorLooks::ScopedOpacity opacity (g, slider.isEnabled() ? 1.0f : 0.32f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    fillCircle (g, c.translated (0.0f, 3.0f), r);

    if (kind == 0)
    {
        g.setColour (juce::Colour (0xff11272f));
        fillCircle (g, c, r);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff68ddf4), c.x - r, c.y - r, juce::Colour (0xff0991c5),
                                                 c.x + r, c.y + r, false));
        fillCircle (g, c, r - 3.0f);
    }
    else
    {
        juce::Path knurl;
        // The 40 points alternate between r and 0.92 r, which makes 20 ridges round the rim.
        for (int i = 0; i < 40; ++i)
        {
            const auto p = editorLooks::pointOnCircle (c, i % 2 == 0 ? r : 0.92f * r,
                                                       (float) i * juce::MathConstants<float>::twoPi / 40.0f);
            if (i == 0)
                knurl.startNewSubPath (p);
            else
                knurl.lineTo (p);
        }
        knurl.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff41474a), c.x, c.y - r, juce::Colour (0xff111719), c.x,
                                                 c.y + r, false));
        g.fillPath (knurl);
        g.setColour (juce::Colour (0xff626d71));
        g.strokePath (knurl, juce::PathStrokeType (1.0f));
        if (kind == 1)
        {
            const float cap = 0.62f * r;
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd1dedd), c.x - cap, c.y - cap,
                                                     juce::Colour (0xff687b81), c.x + cap, c.y + cap, false));
            fillCircle (g, c, cap);
        }
    }

    g.setColour (juce::Colour (kind == 0 ? 0xff102c38 : 0xffe8efed));
    // With a cap the pointer has to start outside it. For r = 30 the cap ends at 18.6 and the line
    // runs from 19.8 to 26.1, short of the knurl's valleys at 27.6.
    const float q = kind == 1 ? 0.66f : 0.36f;
    g.drawLine ({ editorLooks::pointOnCircle (c, q * r, angle), editorLooks::pointOnCircle (c, 0.87f * r, angle) }, 3.0f);
}

juce::Slider::SliderLayout KnobLook::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, w, juce::jmax (0, h - 20) };
    // At a height of 100 the knob gets rows 0 to 79 and the text 80 to 98, leaving the last row
    // free.
    layout.textBoxBounds = { 0, h - 20, w, 19 };
    return layout;
}

void FootLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto b = button.getLocalBounds();
    // Kind 2 insets the outline by 80 pixels a side. The limit of half the width lets a narrow
    // button shrink to an empty area instead of a negative one.
    const int dx = juce::jmin (pedalKind (button) == 2 ? 80 : 8, b.getWidth() / 2);
    const auto area = b.reduced (dx, juce::jmin (6, b.getHeight() / 2)).toFloat();
    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRoundedRectangle (area, 6.0f);
    }
    const bool focused = button.hasKeyboardFocus (true);
    if (highlighted || focused)
    {
        g.setColour (juce::Colour (0xffb6e8cf).withAlpha (focused ? 0.9f : 0.35f));
        g.drawRoundedRectangle (area, 6.0f, 1.5f);
    }
}
} // namespace spacePedals
