/*
 * Paints the editor's buttons, sliders, knobs and combo boxes by overriding JUCE look-and-feel
 * methods. JUCE passes in the control, its geometry and its state, and some looks read further
 * choices from properties set on the component, so one look can serve several variants. Shapes are
 * laid down from back to front, which makes the order of the drawing calls part of the picture.
 * The layout overrides fix the areas that the matching draw methods later receive, so the two have
 * to be changed together.
 */
#include "editor/looks/EditorLooks.h"

#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

namespace editorLooks
{
// Angles are radians measured clockwise from twelve o'clock, as JUCE uses for rotary sliders and
// centred arcs. As y grows downwards, the cosine is subtracted: angle 0 lies straight above the
// centre and a quarter turn lies to its right.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// Everything drawn during this object's lifetime is blended as one picture, so overlapping shapes
// do not show through each other as they would if each were faded alone. At full opacity no layer
// is opened, which saves the cost.
ScopedOpacity::ScopedOpacity (juce::Graphics& graphics, float opacity) : g (graphics), layered (opacity < 1.0f)
{
    if (layered)
        g.beginTransparencyLayer (opacity);
}

ScopedOpacity::~ScopedOpacity()
{
    // Begin and end calls must balance, so the choice made in the constructor is remembered rather
    // than worked out again.
    if (layered)
        g.endTransparencyLayer();
}

namespace
{
float disabledAlpha (const juce::Component& c, float whenDisabled) { return c.isEnabled() ? 1.0f : whenDisabled; }

// Passing true also counts focus held by a child component.
bool focusedWithin (const juce::Component& c) { return c.hasKeyboardFocus (true); }

// Draws a radial line: from and to are distances from the centre, not angles.
void strokeLine (juce::Graphics& g, juce::Point<float> centre, float from, float to, float angle, float width)
{
    g.drawLine ({ pointOnCircle (centre, from, angle), pointOnCircle (centre, to, angle) }, width);
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (width));
}
} // namespace

//==============================================================================
void CardButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool down)
{
    const auto r = button.getLocalBounds().toFloat().reduced (1.0f);
    const bool on = button.getToggleState();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    // A button without this property yields an empty string and takes the last branch, the
    // ordinary filled and outlined button.
    const auto style = button.getProperties()["studioStyle"].toString();

    if (style == "star")
    {
        // Only the ring is drawn here; the symbol inside is the button's text, which
        // drawButtonText sets at a larger size for this style.
        g.setColour (on ? Palette::accent : Palette::textMuted.withAlpha (0.45f));
        g.drawEllipse (r.reduced (2.0f), 1.0f);
    }
    else if (style == "filter")
    {
        if (highlighted)
        {
            g.setColour (Palette::accent.withAlpha (0.04f));
            g.fillRect (r);
        }
        if (on)
        {
            g.setColour (Palette::accent);
            // The selected state is a 2 px bar along the bottom edge, taken from the full button
            // size and not from the reduced rectangle, so it reaches both sides.
            g.fillRect (0.0f, (float) button.getHeight() - 2.0f, (float) button.getWidth(), 2.0f);
        }
    }
    else if (style == "quiet" || style == "mode" || style == "chain")
    {
        // These three styles paint no background while idle, so what lies behind the button stays
        // visible until it is hovered, pressed or switched on.
        if (on || highlighted || down)
        {
            g.setColour (on ? juce::Colour (0xff354c3c) : Palette::control);
            g.fillRoundedRectangle (r, 2.0f);
        }
        if (on && style == "chain")
        {
            g.setColour (juce::Colour (0xff617d66));
            g.drawRoundedRectangle (r, 2.0f, 1.0f);
        }
    }
    else
    {
        const float alpha = disabledAlpha (button, 0.5f);
        // withAlpha replaces the alpha, so a button that is on keeps its 0.14 or 0.28 tint even
        // when disabled, and only its outline fades.
        g.setColour (on ? onColour.withAlpha (down ? 0.28f : 0.14f) : Palette::control.withAlpha (alpha));
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour ((on || highlighted ? onColour : Palette::outline).withAlpha (alpha));
        g.drawRoundedRectangle (r, 3.0f, 1.0f);
    }
}

void CardButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto style = button.getProperties()["studioStyle"].toString();
    // A caption property replaces the text on screen without changing the button's own text; when
    // it is absent or empty, the button text is drawn.
    const auto caption = button.getProperties()["studioCaption"].toString();
    g.setOpacity (1.0f);
    g.setColour (captionColour (button.getToggleState(), button.isEnabled()));
    g.setFont (editorFont (style == "star" ? 30.0f : 16.0f));
    const auto area = button.getLocalBounds().reduced (6, 2);
    g.drawFittedText (caption.isNotEmpty() ? caption : button.getButtonText(), area, juce::Justification::centred, 1);
}

juce::Colour CardButtonLook::captionColour (bool on, bool enabled)
{
    return (on ? Palette::text : Palette::accent).withAlpha (enabled ? 1.0f : 0.35f);
}

//==============================================================================
void CircularLearnLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    // The states are ranked: disabled wins over pressed, and pressed over hovered, so a disabled
    // button does not react to the mouse.
    const float alpha = ! button.isEnabled() ? 0.3f : down ? 0.65f : highlighted ? 0.95f : 0.85f;
    g.setColour (Palette::accent.withAlpha (alpha));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat().reduced (1.0f), 7.0f);
    g.setColour (Palette::background);
    g.setFont (editorFont (16.0f, juce::Font::bold));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
void PlayerSliderLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    const float cy = (float) y + (float) height / 2.0f;
    g.setColour (Palette::outline);
    g.fillRoundedRectangle ((float) x, cy - 2.0f, (float) width, 4.0f, 2.0f);

    // The position becomes a fraction of the track, with a guard against dividing by a zero width.
    const float p = width > 0 ? juce::jlimit (0.0f, 1.0f, (sliderPos - (float) x) / (float) width) : 0.0f;
    // The thumb's centre is kept 10 px inside both ends, so its 7 px radius and outline are not
    // cut off. With x = 0 and a width of 200, positions 0, 100 and 200 put it at 10, 100 and 190.
    // The inner jmax keeps the upper limit from dropping below the lower one on tracks narrower
    // than 20 px.
    const float thumbX = juce::jlimit ((float) x + 10.0f, juce::jmax ((float) x + 10.0f, (float) (x + width) - 10.0f),
                                       (float) x + 10.0f + p * ((float) width - 20.0f));
    g.setColour (enabled ? Palette::accent : Palette::textMuted.withAlpha (0.5f));
    g.fillRoundedRectangle ((float) x, cy - 2.0f, thumbX - (float) x, 4.0f, 2.0f);

    const juce::Rectangle<float> thumb (thumbX - 7.0f, cy - 7.0f, 14.0f, 14.0f);
    g.setColour (enabled ? juce::Colours::white : juce::Colour (0xff8fa0ac));
    g.fillEllipse (thumb);
    g.setColour (enabled ? Palette::accent : Palette::textMuted);
    g.drawEllipse (thumb, 1.4f);
}

juce::Label* PlayerSliderLook::createSliderTextBox (juce::Slider& slider)
{
    // The base class creates the label and the slider takes ownership of it, so it is only
    // adjusted here and must not be kept or deleted.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setJustificationType (juce::Justification::centredRight);
    return label;
}

juce::Slider::SliderLayout PlayerSliderLook::getSliderLayout (juce::Slider& slider)
{
    // Only a horizontal slider with its value on the right gets the custom layout; other sliders
    // keep the stock one.
    if (slider.getTextBoxPosition() != juce::Slider::TextBoxRight || slider.getSliderStyle() != juce::Slider::LinearHorizontal)
        return juce::LookAndFeel_V4::getSliderLayout (slider);

    const auto b = slider.getLocalBounds();
    const int tw = juce::jmin (b.getWidth(), 64);
    juce::Slider::SliderLayout layout;
    // The value box takes 64 px and a gap of 8: a slider 300 px wide leaves 228 for the track and
    // starts the box at 236. jmax stops the track width from going negative.
    layout.sliderBounds = { b.getX(), b.getY(), juce::jmax (0, b.getWidth() - tw - 8), b.getHeight() };
    // On a slider narrower than 64 px the box keeps its size and is centred over it: at a width of
    // 40 it starts at -12 and ends at 52.
    layout.textBoxBounds = { b.getX() + b.getWidth() - tw + (tw - 64) / 2, b.getY() + (b.getHeight() - 26) / 2, 64, 26 };
    return layout;
}

//==============================================================================
void HardwareLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                     float startAngle, float endAngle, juce::Slider& slider)
{
    // The knob takes 72% of the shorter side, which leaves room for the value arc outside it: in a
    // 100 px square the radius is 36 and the arc runs at 42.
    const float d = 0.72f * (float) juce::jmin (width, height);
    const auto knob = juce::Rectangle<float> (d, d).withCentre (juce::Rectangle<int> (x, y, width, height).toFloat().getCentre());
    const float r = d / 2.0f;
    const auto centre = knob.getCentre();
    const float angle = startAngle + pos * (endAngle - startAngle);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The shadow is 3 px larger all round and its centre sits 4 px lower, so it shows mostly
    // beneath the knob.
    g.fillEllipse (knob.getX() - 3.0f, knob.getY() + 1.0f, d + 6.0f, d + 6.0f);

    juce::ColourGradient body (juce::Colour (0xff858b8c), knob.getX(), knob.getY(), juce::Colour (0xff22272a),
                               knob.getRight(), knob.getBottom(), false);
    body.addColour (0.45, juce::Colour (0xff42494c));
    g.setGradientFill (body);
    g.fillEllipse (knob);
    g.setColour (juce::Colour (0xff111619));
    g.drawEllipse (knob, 1.5f);

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    // Forty short grip marks, 9 degrees apart, lie between r - 4 and r - 1. The cap drawn next
    // ends at r - 6, so it does not cover them.
    for (int i = 0; i < 40; ++i)
        strokeLine (g, centre, r - 4.0f, r - 1.0f, (float) i * juce::MathConstants<float>::twoPi / 40.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b4246), centre.x, centre.y - r, juce::Colour (0xff191e22),
                                             centre.x, centre.y + r, false));
    g.fillEllipse (knob.reduced (6.0f));

    g.setColour (Palette::outline);
    // The full track goes first and the value arc over it, from the start angle to the current
    // one, so at position 0 only the track is seen.
    strokeArc (g, centre, r + 6.0f, startAngle, endAngle, 2.0f);
    g.setColour (slider.isEnabled() ? slider.findColour (juce::Slider::rotarySliderFillColourId) : Palette::textMuted);
    strokeArc (g, centre, r + 6.0f, startAngle, angle, 2.0f);

    g.setColour (Palette::text.withAlpha (disabledAlpha (slider, 0.4f)));
    strokeLine (g, centre, 0.48f * r, 0.78f * r, angle, 2.5f);
}

//==============================================================================
void ImageKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                      float startAngle, float endAngle, juce::Slider& slider)
{
    // Without a usable image the drawn knob stands in. Returning here also keeps the scaling below
    // from dividing by an empty image's width.
    if (! knobImage.isValid())
    {
        HardwareLook::drawRotarySlider (g, x, y, width, height, pos, startAngle, endAngle, slider);
        return;
    }

    const bool faceMount = (bool) slider.getProperties()["ampFaceMount"];
    // A face-mounted knob is centred in the whole component instead of the slider area JUCE passes
    // in; its size still comes from that area.
    const auto area = faceMount ? slider.getLocalBounds().toFloat() : juce::Rectangle<int> (x, y, width, height).toFloat();
    const float d = 0.88f * (float) juce::jmin (width, height);
    const auto knob = juce::Rectangle<float> (d, d).withCentre (area.getCentre());
    const auto centre = knob.getCentre();
    const float angle = startAngle + pos * (endAngle - startAngle);
    const float disc = d * discScale;
    const auto discBox = juce::Rectangle<float> (disc, disc).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillEllipse (discBox.getX(), discBox.getY() + 3.0f, disc + 4.0f, disc + 4.0f);
    // A very small knob would make this size negative, so it stops at zero.
    const float inner = juce::jmax (0.0f, disc - 4.0f);
    g.setColour (juce::Colour (0xff101512));
    g.fillEllipse (discBox.getX() + 2.0f, discBox.getY() + 4.0f, inner, inner);
    g.setColour (juce::Colour (0xff656458));
    g.drawEllipse (discBox.getX() + 2.0f, discBox.getY() + 2.0f, inner, inner, 0.8f);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The order matters: the image is scaled to the knob's size, moved into place and only then
    // turned, because the pivot is given in component coordinates. At angle 0 it appears unturned.
    const auto transform = juce::AffineTransform::scale (d / (float) knobImage.getWidth(), d / (float) knobImage.getHeight())
                               .translated (knob.getX(), knob.getY())
                               .rotated (angle, centre.x, centre.y);
    g.setOpacity (slider.isEnabled() ? 1.0f : disabledOpacity);
    g.drawImageTransformed (knobImage, transform);
    if ((bool) slider.getProperties()["pedalBypassed"])
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The last argument uses the image's alpha as a mask for the current colour, so the
        // half-black darkens the knob's own pixels and leaves its transparent corners alone.
        g.drawImageTransformed (knobImage, transform, true);
    }

    // Undoes the opacity set for a disabled knob before anything else is drawn.
    g.setOpacity (1.0f);
    if (slider.hasKeyboardFocus (false))
    {
        g.setColour (Palette::accent.withAlpha (0.7f));
        g.drawEllipse (area.reduced (1.0f), 1.0f);
    }
}

//==============================================================================
void EQFaderLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                    float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float cx = (float) x + (float) width / 2.0f;
    const float cy = (float) y + (float) height / 2.0f;
    // Has to stay a named local declared before the drawing: the layer closes when it goes out of
    // scope, so a disabled fader fades as a whole.
    const ScopedOpacity opacity (g, disabledAlpha (slider, 0.4f));

    g.setColour (juce::Colour (0xff7f8b86));
    g.fillRoundedRectangle (cx - 7.0f, (float) y - 4.0f, 14.0f, (float) height + 8.0f, 6.0f);
    g.setColour (juce::Colour (0xff161e1d));
    g.fillRoundedRectangle (cx - 5.0f, (float) y - 2.0f, 10.0f, (float) height + 4.0f, 4.0f);

    for (int k = -12; k <= 12; k += 3)
    {
        // Marks run from 12 at the top of the travel to -12 at the bottom. At a height of 240 one
        // unit is 10 px, so the mark for 3 sits 30 px above the centre. Multiples of 6 are drawn
        // stronger, and 0 gets a thicker line.
        const float ty = cy - (float) k * (float) height / 24.0f;
        const float lineWidth = k == 0 ? 1.5f : 1.0f;
        g.setColour (juce::Colour (0xff34433f).withAlpha (k % 6 == 0 ? 0.85f : 0.4f));
        g.drawLine (cx - 34.0f, ty, cx - 12.0f, ty, lineWidth);
        g.drawLine (cx + 12.0f, ty, cx + 34.0f, ty, lineWidth);
    }

    const juce::Rectangle<float> thumb (cx - 9.0f, sliderPos - 12.0f, 18.0f, 24.0f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (thumb.translated (2.0f, 2.0f), 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa3bbc1), thumb.getX(), thumb.getY(), juce::Colour (0xff344649),
                                             thumb.getRight(), thumb.getY(), false));
    g.fillRoundedRectangle (thumb, 2.0f);
    g.setColour (juce::Colour (0xffbacacd));
    g.drawRoundedRectangle (thumb, 2.0f, 1.0f);
    g.setColour (juce::Colour (0xff72c9f1).withAlpha (0.25f));
    g.fillRoundedRectangle (cx - 13.0f, sliderPos - 16.0f, 26.0f, 32.0f, 5.0f);
    g.setColour (juce::Colour (0xff9cddff));
    g.fillRoundedRectangle (cx - 3.0f, sliderPos - 8.0f, 6.0f, 16.0f, 1.0f);
    g.setColour (juce::Colour (0xffeffaff));
    // Rounded down to a whole pixel, so the 1 px line stays sharp instead of smearing over two
    // rows.
    g.fillRect (cx - 6.0f, (float) (int) sliderPos, 12.0f, 1.0f);
}

juce::Slider::SliderLayout EQFaderLook::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    const auto b = slider.getLocalBounds();
    // The 12 px inset makes room for half of the 24 px thumb at either end of its travel. In a
    // fader 200 px high the track runs from 12 to 164 and the value box from 176 to 198.
    layout.sliderBounds = b.reduced (8, 12).withTrimmedBottom (24);
    layout.textBoxBounds = { 0, b.getHeight() - 24, b.getWidth(), 22 };
    return layout;
}

//==============================================================================
void EQResetLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                        bool down)
{
    // The 4 px margin leaves space for the shadow, which falls 3 px below the button.
    const auto r = button.getLocalBounds().toFloat().reduced (4.0f);
    const ScopedOpacity opacity (g, disabledAlpha (button, 0.4f));

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (r.translated (1.0f, 3.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff0f3f1), r.getX(), r.getY(), juce::Colour (0xff788681),
                                             r.getRight(), r.getBottom(), false));
    g.fillEllipse (r);
    g.setColour (juce::Colour (0xff61716a));
    g.drawEllipse (r, 1.0f);

    // Only the inner face drops by 2 px when pressed; the rim and shadow stay put, which gives the
    // look of a key being pushed in.
    const auto face = r.reduced (8.0f).translated (0.0f, down ? 2.0f : 0.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (highlighted ? 0xfff5f8f5 : 0xffdbe2dd), face.getX(), face.getY(),
                                             juce::Colour (0xff98a59d), face.getX(), face.getBottom(), false));
    g.fillEllipse (face);
    g.setColour (juce::Colour (0xffeaf0eb));
    g.drawEllipse (face.reduced (1.0f), 1.0f);
}

//==============================================================================
MeterLook::MeterLook()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff202d24));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffe2ece3));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff385440));
}

void MeterLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    g.setColour (juce::Colour (0xff233127));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
    g.setColour (juce::Colour (0xff3c4d40));
    // The half-pixel inset centres the 1 px outline on pixel centres, so it is drawn crisp and
    // stays inside the box.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);

    juce::Path arrow;
    const float mid = (float) height / 2.0f;
    arrow.startNewSubPath ((float) width - 15.0f, mid - 2.0f);
    arrow.lineTo ((float) width - 10.0f, mid + 2.0f);
    arrow.lineTo ((float) width - 5.0f, mid - 2.0f);
    g.setColour (juce::Colour (0xffc1d5c7));
    g.strokePath (arrow, juce::PathStrokeType (1.5f));
}

void MeterLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label stops 18 px short of the right edge, clear of the arrow, which begins at 15 px
    // from it. In a box 100 px wide the text ends at 82 and the arrow covers 85 to 95.
    label.setBounds (3, 1, box.getWidth() - 21, box.getHeight() - 2);
    label.setBorderSize ({});
    label.setFont (editorFont (14.0f));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffe2ece3));
}

//==============================================================================
void SongPickerLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool)
{
    // At rest nothing is painted; the outline appears on hover or when the button, or a child of
    // it, holds the keyboard focus, so keyboard users see where they are.
    if (! (highlighted || focusedWithin (button)))
        return;
    g.setColour (juce::Colour (0xff68d7c8).withAlpha (0.55f));
    g.drawRoundedRectangle (button.getLocalBounds().toFloat().reduced (1.0f), 7.0f, 1.0f);
}

juce::Font SongPickerLook::getPopupMenuFont() { return editorFont (13.0f); }
} // namespace editorLooks
