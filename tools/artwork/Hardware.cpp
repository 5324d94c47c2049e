/*
 * Supplies the shared drawing kit for the artwork: typefaces, generic fills and edges, and metal,
 * glass and cone parts built up from layered gradients. The part painters take a centre or corner
 * and a size and derive nearly every inner measure as a fraction of it, so a part keeps its
 * proportions when scaled. They paint back to front, shadow or halo first and highlights last, so
 * reordering fills hides layers. Larger parts reuse smaller ones: the toggle and the stomp switch
 * both start from the jack, and the corner protector ends with a screw. Text goes through one
 * typeface table that is filled on first use and then kept.
 */
#include "tools/artwork/Hardware.h"

#include "tools/artwork/Textures.h"

#include <array>
#include <cmath>

#ifndef VEV_ARTWORK_FONT_DIR
// Used only when the build has not defined its own folder.
#define VEV_ARTWORK_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace vevArt
{
namespace
{
constexpr float pi = 3.14159265f;

// Gives a null pointer when the file can't be read or is empty, so a missing font shows up as an
// empty slot in the table, which fontsAvailable looks for.
juce::Typeface::Ptr loadTypeface (const char* fileName)
{
    juce::MemoryBlock data;
    if (! juce::File (VEV_ARTWORK_FONT_DIR).getChildFile (fileName).loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

const std::array<juce::Typeface::Ptr, 6>& typefaces()
{
    // The slots are indexed by the numeric value of Face, so this order has to match the
    // enumerators; moving a line would silently swap lettering styles. The table is built once, on
    // the first call, and a load that failed is not tried again during the run.
    static const std::array<juce::Typeface::Ptr, 6> faces {
        loadTypeface ("DejaVuSans.ttf"),
        loadTypeface ("DejaVuSans-Bold.ttf"),
        loadTypeface ("DejaVuSansCondensed-Bold.ttf"),
        loadTypeface ("DejaVuSerif-Bold.ttf"),
        loadTypeface ("DejaVuSerif-BoldItalic.ttf"),
        loadTypeface ("DejaVuSansMono-Bold.ttf"),
    };
    return faces;
}

// Angles are in radians, zero at twelve o'clock and growing clockwise, because y runs downwards.
// With centre (0, 0) and radius 10, angle 0 gives (0, -10) and pi / 2 gives (10, 0).
P onCircle (P centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace

// One missing face is enough for false, since font() looks up its slot without checking it.
bool fontsAvailable()
{
    for (auto& face : typefaces())
        if (face == nullptr)
            return false;
    return true;
}

juce::Font font (Face face, float height)
{
    return juce::Font (typefaces()[(size_t) face]).withHeight (height);
}

// The texture is drawn at its own size, neither stretched nor tiled, so it has to cover the shape
// from origin onwards. The origin is rounded to whole pixels, which keeps the grain from being
// resampled; callers with a fractional shape size add a spare pixel to the texture. The saved
// state drops the clip again on return.
void fillTextured (juce::Graphics& g, const juce::Path& shape, const juce::Image& texture, P origin)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.drawImageAt (texture, juce::roundToInt (origin.x), juce::roundToInt (origin.y));
}

// Paints over whatever is already there, so it belongs before the shape's own fill.
void dropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

// The stroke is centred on the outline, so half of width lies outside the shape: a width of 6
// reaches 3 pixels beyond it. Light falls from the top left, the blend running corner to corner
// over the bounding box.
void bevel (juce::Graphics& g, const juce::Path& shape, float width, juce::Colour light, juce::Colour dark)
{
    const auto b = shape.getBounds();
    g.setGradientFill (juce::ColourGradient (light, b.getX(), b.getY(), dark, b.getRight(), b.getBottom(), false));
    g.strokePath (shape, juce::PathStrokeType (width));
}

// The blend is vertical and fixed to the absolute position of area, so pass the same rectangle
// that is about to be filled. The jump from dark at 0.45 to bright at 0.55 makes the horizon line
// that reads as polished metal.
juce::ColourGradient chromeGradient (R area, juce::Colour tint)
{
    juce::ColourGradient grad (juce::Colour (0xfff4f6f7).interpolatedWith (tint, 0.25f), area.getX(), area.getY(),
                               juce::Colour (0xff4a5056).interpolatedWith (tint, 0.15f), area.getX(), area.getBottom(), false);
    grad.addColour (0.18, juce::Colour (0xffc9cdd1).interpolatedWith (tint, 0.25f));
    grad.addColour (0.45, juce::Colour (0xff5d6369).interpolatedWith (tint, 0.2f));
    grad.addColour (0.55, juce::Colour (0xffe6e9eb).interpolatedWith (tint, 0.25f));
    grad.addColour (0.8, juce::Colour (0xff8d9398).interpolatedWith (tint, 0.2f));
    return grad;
}

void drawScrew (juce::Graphics& g, P centre, float radius, float angle, juce::Colour metal)
{
    const R head (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (head.translated (radius * 0.15f, radius * 0.3f).expanded (radius * 0.12f));
    g.setGradientFill (juce::ColourGradient (metal.brighter (0.6f), head.getX(), head.getY(),
                                             metal.darker (1.2f), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    // The face reverses the rim's gradient, dark at the top left, so it looks sunk into the head.
    g.setGradientFill (juce::ColourGradient (metal.darker (0.8f), head.getX(), head.getY(),
                                             metal.brighter (0.4f), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head.reduced (radius * 0.18f));
    // Phillips cross, cut into the head: a dark slot with a lit lower edge.
    for (int k = 0; k < 2; ++k)
    {
        const float a = angle + (float) k * pi * 0.5f;
        const P d (std::cos (a) * radius * 0.62f, std::sin (a) * radius * 0.62f);
        g.setColour (metal.brighter (0.5f).withAlpha (0.7f));
        g.drawLine (juce::Line<float> (centre - d, centre + d).withShortenedStart (0.0f), radius * 0.3f);
        g.setColour (juce::Colour (0xff141618));
        // The dark slot is narrower than the bright line beneath it and shifted upwards, which
        // leaves the lit edge. For radius 10 and a level slot, the bright line covers -1.5 to 1.5
        // and the dark one -1.8 to 0.6, so 0.9 pixels stay lit below.
        g.drawLine (juce::Line<float> (centre - d + P (0.0f, -radius * 0.06f), centre + d + P (0.0f, -radius * 0.06f)), radius * 0.24f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (head, std::max (0.6f, radius * 0.08f));
}

void drawJack (juce::Graphics& g, P centre, float radius)
{
    // Hex nut on a round washer, with the socket hole.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (R (radius * 2.3f, radius * 2.3f).withCentre (centre + P (radius * 0.1f, radius * 0.25f)));
    const R washer = R (radius * 2.2f, radius * 2.2f).withCentre (centre);
    g.setGradientFill (chromeGradient (washer));
    g.fillEllipse (washer);
    juce::Path hex;
    // The turn of pi / 6 puts corners at the left and right and flats at the top and bottom.
    hex.addPolygon (centre, 6, radius * 0.95f, pi / 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef1f3), centre.x - radius, centre.y - radius,
                                             juce::Colour (0xff5f666c), centre.x + radius, centre.y + radius, false));
    g.fillPath (hex);
    g.setColour (juce::Colour (0xff2a2e31));
    g.strokePath (hex, juce::PathStrokeType (std::max (0.8f, radius * 0.06f)));
    const R hole = R (radius * 1.05f, radius * 1.05f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff050505), hole.getCentreX(), hole.getY(),
                                             juce::Colour (0xff3a3f43), hole.getCentreX(), hole.getBottom(), false));
    g.fillEllipse (hole);
    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (hole.reduced (radius * 0.16f));
}

// The lever reaches 1.05 times size from the centre, well outside the nut. With size 20, r is 10,
// the jack radius 7.5 and the tip 21 pixels above or below, so callers need to leave that room.
void drawToggle (juce::Graphics& g, P centre, float size, bool up)
{
    const float r = size * 0.5f;
    drawJack (g, centre, r * 0.75f);
    const float dir = up ? -1.0f : 1.0f;
    const P tip = centre + P (0.0f, dir * size * 1.05f);
    juce::Path bat;
    bat.startNewSubPath (centre + P (-r * 0.22f, 0.0f));
    bat.lineTo (tip + P (-r * 0.34f, 0.0f));
    bat.lineTo (tip + P (r * 0.34f, 0.0f));
    bat.lineTo (centre + P (r * 0.22f, 0.0f));
    bat.closeSubPath();
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillPath (bat, juce::AffineTransform::translation (r * 0.25f, r * 0.35f));
    // Both ends share one colour with the highlight between them, which makes the flat outline
    // look like a round rod.
    juce::ColourGradient metal (juce::Colour (0xff6b7278), tip.x - r * 0.34f, tip.y,
                                juce::Colour (0xff6b7278), tip.x + r * 0.34f, tip.y, false);
    metal.addColour (0.4, juce::Colour (0xfff7f9fa));
    g.setGradientFill (metal);
    g.fillPath (bat);
    const R knob = R (r * 0.8f, r * 0.8f).withCentre (tip);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffffff), knob.getX(), knob.getY(),
                                             juce::Colour (0xff6f767c), knob.getRight(), knob.getBottom(), false));
    g.fillEllipse (knob);
}

void drawJewel (juce::Graphics& g, P centre, float radius, juce::Colour glass, float glow)
{
    if (glow > 0.0f)
    {
        // The gradient reaches zero alpha at 3.2 radii, exactly the edge of the ellipse filled
        // with it, so the halo has no visible rim.
        juce::ColourGradient halo (glass.withAlpha (0.55f * glow), centre.x, centre.y,
                                   glass.withAlpha (0.0f), centre.x + radius * 3.2f, centre.y, true);
        g.setGradientFill (halo);
        g.fillEllipse (R (radius * 6.4f, radius * 6.4f).withCentre (centre));
    }
    const R bezel = R (radius * 2.5f, radius * 2.5f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (bezel.translated (radius * 0.1f, radius * 0.3f));
    g.setGradientFill (chromeGradient (bezel));
    g.fillEllipse (bezel);
    // Faceted glass: alternating light and dark wedges under a radial body colour.
    const R lens = R (radius * 2.0f, radius * 2.0f).withCentre (centre);
    // Glow also lifts the lens itself: from 0 to 1 the brightening rises from 0.4 to 1.0 and the
    // darkening falls from 0.9 to 0.5.
    juce::ColourGradient body (glass.brighter (0.4f + glow * 0.6f), centre.x - radius * 0.3f, centre.y - radius * 0.35f,
                               glass.darker (0.9f - glow * 0.4f), centre.x + radius, centre.y + radius, true);
    g.setGradientFill (body);
    g.fillEllipse (lens);
    for (int i = 0; i < 8; ++i)
    {
        juce::Path facet;
        const float a0 = (float) i * pi / 4.0f, a1 = a0 + pi / 4.0f;
        facet.startNewSubPath (centre);
        facet.lineTo (onCircle (centre, radius * 0.98f, a0));
        facet.lineTo (onCircle (centre, radius * 0.98f, a1));
        facet.closeSubPath();
        // The wedges go on after the body colour, at low alpha so its gradient shows through.
        // Their even count keeps the light and dark alternation unbroken where the last meets the
        // first.
        g.setColour ((i & 1) != 0 ? juce::Colours::white.withAlpha (0.12f) : juce::Colours::black.withAlpha (0.14f));
        g.fillPath (facet);
    }
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillEllipse (R (radius * 0.55f, radius * 0.35f).withCentre (centre + P (-radius * 0.35f, -radius * 0.45f)));
}

void drawCornerProtector (juce::Graphics& g, P corner, float size, int quadrant, juce::Colour metal)
{
    // quadrant: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    const float sx = (quadrant == 0 || quadrant == 3) ? 1.0f : -1.0f;
    // The signs point from the corner into the panel, so one outline serves all four quadrants;
    // quadrant 2, for instance, gives -1 and -1.
    const float sy = (quadrant == 0 || quadrant == 1) ? 1.0f : -1.0f;
    juce::Path p;
    p.startNewSubPath (corner);
    p.lineTo (corner + P (sx * size, 0.0f));
    // The control point lies just past the straight diagonal, whose middle is at 0.5 of size, so
    // the inner edge bulges slightly, its middle at 0.525.
    p.quadraticTo (corner + P (sx * size * 0.55f, sy * size * 0.55f), corner + P (0.0f, sy * size));
    p.closeSubPath();
    juce::Path rounded = p.createPathWithRoundedCorners (size * 0.12f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (rounded, juce::AffineTransform::translation (size * 0.04f, size * 0.07f));
    const auto b = rounded.getBounds();
    g.setGradientFill (juce::ColourGradient (metal.brighter (0.7f), b.getX(), b.getY(), metal.darker (1.0f), b.getRight(), b.getBottom(), false));
    g.fillPath (rounded);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (rounded, juce::PathStrokeType (std::max (1.0f, size * 0.025f)));
    // Adding the quadrant to the angle turns each corner's screw differently.
    drawScrew (g, corner + P (sx * size * 0.27f, sy * size * 0.27f), size * 0.08f, 0.4f + (float) quadrant, metal);
}

void drawStompSwitch (juce::Graphics& g, P centre, float radius)
{
    drawJack (g, centre, radius * 0.95f);
    // The cap has to hide the jack's socket. Its radius is 0.675 of radius and it sits 0.12
    // higher, so it still reaches 0.555 below the centre, past the hole's edge at about 0.5.
    const R cap = R (radius * 1.35f, radius * 1.35f).withCentre (centre - P (0.0f, radius * 0.12f));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (cap.translated (radius * 0.1f, radius * 0.28f));
    g.setGradientFill (chromeGradient (cap));
    g.fillEllipse (cap);
    const R top = cap.reduced (radius * 0.16f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffafbfc), top.getX(), top.getY(),
                                             juce::Colour (0xff767d83), top.getRight(), top.getBottom(), true));
    g.fillEllipse (top);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (top, std::max (0.8f, radius * 0.04f));
}

void drawSpeakerCone (juce::Graphics& g, P centre, float radius, juce::Colour cone)
{
    // Basket rim, surround, paper cone with radial ribs, dust cap.
    const R rim = R (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colour (0xff202224));
    g.fillEllipse (rim);
    const R surround = rim.reduced (radius * 0.06f);
    g.setGradientFill (juce::ColourGradient (cone.darker (0.2f), surround.getX(), surround.getY(),
                                             cone.darker (1.4f), surround.getRight(), surround.getBottom(), false));
    g.fillEllipse (surround);
    const R body = rim.reduced (radius * 0.14f);
    // The gradient ends at 0.86 of the radius, which is the edge of the paper after the 0.14
    // inset.
    juce::ColourGradient paper (cone.darker (1.2f), centre.x, centre.y, cone.brighter (0.1f), centre.x + radius * 0.86f, centre.y, true);
    paper.addColour (0.6, cone);
    g.setGradientFill (paper);
    g.fillEllipse (body);
    for (int i = 0; i < 24; ++i)
    {
        const float a = (float) i * pi / 12.0f;
        g.setColour (juce::Colours::black.withAlpha (0.06f));
        g.drawLine (juce::Line<float> (onCircle (centre, radius * 0.3f, a), onCircle (centre, radius * 0.84f, a)), radius * 0.02f);
    }
    const R cap = R (radius * 0.6f, radius * 0.6f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (cone.brighter (0.3f), cap.getX(), cap.getY(), cone.darker (1.0f), cap.getRight(), cap.getBottom(), false));
    g.fillEllipse (cap);
}

// The scale spans sweep radians either side of twelve o'clock. Ticks must not be 1, because the
// spacing divides by ticks - 1. Eleven ticks over 0.75 pi run from -135 to 135 degrees in steps of
// 27, with long ones at 0, 5 and 10.
void drawDialScale (juce::Graphics& g, P centre, float innerRadius, float outerRadius, juce::Colour colour, int ticks, bool numbers,
                    float sweep)
{
    const float start = -sweep, end = sweep;
    for (int i = 0; i < ticks; ++i)
    {
        const float a = start + (end - start) * (float) i / (float) (ticks - 1);
        const bool major = (i % 5) == 0 || i == ticks - 1;
        g.setColour (colour.withMultipliedAlpha (major ? 1.0f : 0.7f));
        g.drawLine (juce::Line<float> (onCircle (centre, innerRadius, a),
                                       onCircle (centre, major ? outerRadius : (innerRadius + outerRadius) * 0.5f, a)),
                    major ? 2.2f : 1.4f);
        // Only even ticks get a figure, half their index, so eleven ticks read 0 to 5.
        if (numbers && (i % 2) == 0)
        {
            const P at = onCircle (centre, outerRadius + 9.0f, a);
            g.setFont (font (Face::sansBold, 11.0f));
            g.drawText (juce::String (i / 2), R (24.0f, 14.0f).withCentre (at), juce::Justification::centred, false);
        }
    }
}

void drawEngravedText (juce::Graphics& g, const juce::String& text, const juce::Font& f, R area,
                       juce::Colour colour, juce::Justification justification, float depth)
{
    g.setFont (f);
    // The offset copy contrasts with the ink: white under dark lettering, black under light. It is
    // drawn first, so only the sliver that depth moves clear of the letters remains visible.
    const bool darkInk = colour.getPerceivedBrightness() < 0.5f;
    g.setColour ((darkInk ? juce::Colours::white : juce::Colours::black).withAlpha (0.35f));
    g.drawText (text, area.translated (0.0f, depth), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}
} // namespace vevArt
