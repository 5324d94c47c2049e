/*
 * Paints the fixed artwork and lettering behind the child controls of two pages. The EQ plate
 * takes many gradient, shadow and line calls, so drawEqFaceplate renders it into the image
 * eqFaceplate, which later paints reuse until the pixel density changes. Fader captions and the
 * decibel scale are drawn on each paint, since they take their places from the sliders' current
 * bounds. The cabinet page is simple enough to be drawn directly.
 */
#include "editor/HarmosineEditor.h"

#include "editor/AmpFace.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

// What the editor paints under the EQ page's and the cabinet page's controls, in content
// coordinates.

namespace
{
// Wraps the text onto at most four lines and squeezes it if it still doesn't fit the box.
void drawNoticeText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height, float fontHeight,
                     juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (editorFont (fontHeight));
    g.drawFittedText (text, x, y, width, height, juce::Justification::centredLeft, 4);
}

// x and y are the screw's centre: a disc, a ring inside it and a diagonal slot.
void drawScrew (juce::Graphics& g, float x, float y)
{
    g.setColour (juce::Colour (0xff798783));
    g.fillEllipse (x - 5.0f, y - 5.0f, 10.0f, 10.0f);
    g.setColour (juce::Colour (0xffe1e7e4));
    g.drawEllipse (x - 4.0f, y - 4.0f, 8.0f, 8.0f, 1.0f);
    g.setColour (juce::Colour (0xff48544f));
    g.drawLine (x - 2.0f, y + 2.0f, x + 2.0f, y - 2.0f, 1.3f);
}

// The brushed-aluminium plate the ten faders are mounted on.
void drawEqFaceplate (juce::Graphics& g)
{
    // The shadow reaches down to about 720 + 5 + 10 = 735, just inside the cached area that
    // paintEqPage gives the plate, which ends at 736. A larger radius or offset would be cut off
    // there.
    juce::DropShadow (juce::Colours::black.withAlpha (0.4f), 10, { 0, 5 }).drawForRectangle (g, { 28, 346, 1124, 374 });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffecf0ee), 24.0f, 342.0f, juce::Colour (0xff87928f), 1156.0f,
                                             724.0f, false));
    g.fillRoundedRectangle (24.0f, 342.0f, 1132.0f, 382.0f, 15.0f);

    const juce::Rectangle<float> inner (31.0f, 349.0f, 1118.0f, 368.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdfe4e2), 0.0f, 349.0f, juce::Colour (0xffb2bcb9), 0.0f, 717.0f,
                                             false));
    g.fillRoundedRectangle (inner, 10.0f);
    {
        // Limits the clip to this block; the rim drawn afterwards lies outside the inner panel and
        // would vanish under it.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path innerShape;
        innerShape.addRoundedRectangle (inner, 10.0f);
        g.reduceClipRegion (innerShape);
        // 184 lines two units apart run from y = 349 to 715, and the panel ends at 717.
        for (int k = 0; k < 184; ++k)
        {
            const int y = 349 + 2 * k;
            // A fixed formula instead of random numbers gives the same grain at each render. The
            // remainders start 10, 16, 5, so the opacity goes 0.033, 0.042, 0.026, and the pattern
            // repeats after 17 lines.
            const int n = 12913 + 74 * k;
            const float alpha = 0.018f + 0.026f * (float) (n % 17) / 17.0f;
            g.setColour ((y % 4 == 0 ? juce::Colours::black : juce::Colours::white).withAlpha (alpha));
            g.drawHorizontalLine (y, 31.0f, 1149.0f);
        }
    }
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.drawRoundedRectangle (26.0f, 344.0f, 1128.0f, 378.0f, 13.0f, 1.5f);
    g.setColour (juce::Colour (0xff6d7976));
    g.drawRoundedRectangle (inner, 10.0f, 1.0f);
    for (const float x : { 42.0f, 1138.0f })
        for (const float y : { 360.0f, 706.0f })
            drawScrew (g, x, y);

    g.setColour (juce::Colour (0xff22332f));
    g.setFont (editorFont (29.0f, juce::Font::bold));
    g.drawFittedText ("VEVUDURUR", 62, 365, 300, 35, juce::Justification::centredLeft, 1);
    g.setFont (editorFont (12.0f, juce::Font::bold));
    g.drawFittedText ("V10  /  TEN-BAND EQUALIZER", 64, 401, 300, 20, juce::Justification::centredLeft, 1);

    // The lamp and the label under it are centred on x = 590, the middle of the plate.
    g.setColour (juce::Colour (0xffc7eaff));
    g.fillEllipse (587.0f, 646.0f, 6.0f, 6.0f);
    g.setColour (juce::Colour (0xff4d696c));
    g.drawEllipse (587.0f, 646.0f, 6.0f, 6.0f, 1.0f);
    g.setColour (juce::Colour (0xff34443e));
    g.setFont (editorFont (10.0f, juce::Font::bold));
    g.drawFittedText ("FLAT / RESET", 531, 704, 118, 12, juce::Justification::centred, 1);
}
} // namespace

void HarmosineEditor::paintEqPage (juce::Graphics& g)
{
    bool legacyCurve = false;
    // One of these bands off zero is enough for the notice; the tolerance ignores tiny rounding
    // remainders.
    for (const char* id : { "eq90", "eq250", "eq750", "eq2200", "eq6500" })
        legacyCurve = legacyCurve || std::abs (parameterValue (id)) > 0.001f;
    if (legacyCurve)
    {
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (12.0f));
        g.drawFittedText ("Legacy five-band curve preserved. Flat / Reset clears both EQ stages.", 40, 195, 1092, 24,
                          juce::Justification::centredLeft, 1);
    }

    // The plate with its shadow on the page's background, from an opaque copy at the
    // context's pixel density (nothing else lies under it).
    const juce::Rectangle<int> plateArea (12, 330, 1156, 406);
    // The density can change when the window moves to another display or is scaled, and the old
    // image would then look blurred.
    const float density = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! eqFaceplate.isValid() || density != eqFaceplateDensity)
    {
        eqFaceplateDensity = density;
        // At density 2 the image is 2312 by 812 pixels. It has no alpha and isn't cleared, so the
        // background fill below has to cover all of it.
        eqFaceplate = juce::Image (juce::Image::RGB, juce::roundToInt (plateArea.getWidth() * density),
                                   juce::roundToInt (plateArea.getHeight() * density), false);
        juce::Graphics plate (eqFaceplate);
        plate.fillAll (Palette::background);
        // Shifts first and scales second, which lets drawEqFaceplate keep using content
        // coordinates: at density 2 the plate's corner (24, 342) lands on pixel (24, 24).
        plate.addTransform (juce::AffineTransform::translation (-plateArea.toFloat().getTopLeft()).scaled (density));
        drawEqFaceplate (plate);
    }
    g.drawImage (eqFaceplate, plateArea.toFloat());

    g.setColour (juce::Colour (0xff22352e));
    g.setFont (editorFont (14.0f, juce::Font::bold));
    for (auto& fader : faders)
    {
        const auto b = fader.slider.getBounds();
        g.drawFittedText (fader.label.getText(), b.getX(), b.getY() - 22, b.getWidth(), 22, juce::Justification::centred, 1);
    }

    // The scale beside the first and the last fader, at the heights the fader look gives.
    auto& first = faders[0].slider;
    // The track is relative to the slider, hence first.getY() below. Both columns use the first
    // fader's heights, so they fit the last fader only while the two share the same top and
    // height.
    const auto track = faderLook.getSliderLayout (first).sliderBounds;
    g.setColour (juce::Colour (0xff384b43));
    g.setFont (editorFont (11.0f));
    for (const int value : { 12, 6, 0, -6, -12 })
    {
        // +12 falls on the track's top and -12 on its bottom; on a 240-unit track, +6 sits 60
        // below the top. The 8 is half the text height and centres the number on its mark.
        const int y = first.getY() + track.getY() + (int) std::nearbyint ((12 - value) * track.getHeight() / 24.0) - 8;
        const auto text = (value > 0 ? "+" : "") + juce::String (value);
        g.drawFittedText (text, 65, y, 36, 16, juce::Justification::centredRight, 1);
        g.drawFittedText (text, 1080, y, 40, 16, juce::Justification::centredLeft, 1);
    }

    g.setColour (juce::Colour (0xff34443e));
    g.setFont (editorFont (10.0f, juce::Font::bold));
    g.drawFittedText ("INPUT TRIM", 62, 652, 280, 20, juce::Justification::centredLeft, 1);
    // Id 3 is the mode in which updateControlStates enables the link knob.
    g.drawFittedText (outputModeBox.box.getSelectedId() == 3 ? "CHANNEL LINK" : "CHANNEL LINK / STEREO ONLY", 834, 652, 280,
                      20, juce::Justification::centredLeft, 1);
}

void HarmosineEditor::paintCabinetPage (juce::Graphics& g)
{
    drawNoticeText (g, "Cabinet", 40, 155, 900, 36, 26.0f, Palette::text);
    g.setGradientFill (juce::ColourGradient (Palette::control, 590.0f, 342.0f, Palette::background, 590.0f, 724.0f, false));
    g.fillRoundedRectangle (24.0f, 342.0f, 1132.0f, 382.0f, 12.0f);
    // For these models updateControlStates disables the cabinet controls, and this line tells the
    // user why.
    if (fullRigAmp (cachedAmpModel))
        drawNoticeText (g, "Cabinet and microphones are included in this full-rig capture.", 40, 342, 1090, 28, 13.0f,
                        Palette::textMuted);
}
