// Amplifier head fronts, 3:1. The editor letters the nameplate itself (centre of the
// upper front, left empty here) and lays its knob images over the control panel, so
// the panel, the dial scales and the knob positions follow the editor's layout:
// knob i of n sits at x = (140 + i * 820 / (n - 1)) / 1100 of the width and 48/367 of
// the height above the band bottom; the caption colour is chosen from the panel pixel
// at (width / 2, 82 % of the height).

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <algorithm>
#include <cmath>

namespace vevArt
{
namespace
{
constexpr int faceWidth = 1500, faceHeight = 500;
constexpr float pi = juce::MathConstants<float>::pi;

enum class Front { cloth, perforated, vents };
enum class Frame { tolex, diamondPlate, graphite, wood };
enum class Finish { brushed, powder, hammertone };
// What sits behind the nameplate on the front: nothing (lettered on the grille), a band
// across the whole front, or a plate of its own.
enum class LogoBand { none, strip, plaque };
// The controls at the panel's right end: a pilot lamp over a power toggle, power and standby
// toggles, two channel buttons with their lamps, or a patch display.
enum class RightEnd { lamp, standby, channels, display };

struct AmpFaceStyle
{
    const char* fileName;
    int knobCount;
    float bandTop, bandBottom;       // fractions of the face height
    Frame frame;
    juce::Colour frameColour;
    float grain;
    Front front;
    GrilleCloth cloth;
    juce::Colour frontMetal;
    Finish finish;
    juce::Colour panel;
    juce::Colour ink;                // dial scales and panel legends
    juce::Colour piping;             // transparent: none
    juce::Colour corners;            // transparent: none
    juce::Colour jewel;
    bool valueRail = false;          // dark strip under the panel where the editor prints knob values
    LogoBand logoBand = LogoBand::none;
    juce::Colour bandColour {};
    bool numbered = false;           // dial numbers 0..10 round the upper part of each scale
    RightEnd rightEnd = RightEnd::lamp;
};

float knobCentreX (int i, int n)
{
    return (float) faceWidth * (140.0f + (float) i * 820.0f / (float) (n - 1)) / 1100.0f;
}

float knobCentreY (const AmpFaceStyle& s)
{
    return (float) faceHeight * (s.bandBottom - 48.0f / 367.0f);
}

juce::Image panelTexture (const AmpFaceStyle& s, int w, int h, uint32_t seed)
{
    switch (s.finish)
    {
        case Finish::brushed:    return makeBrushedMetal (w, h, s.panel, seed);
        case Finish::powder:     return makePowderCoat (w, h, s.panel, seed, 0.6f);
        case Finish::hammertone: return makeHammertone (w, h, s.panel, seed);
    }
    return {};
}

void paintFront (juce::Graphics& g, const AmpFaceStyle& s, R area, uint32_t seed)
{
    juce::Path shape;
    shape.addRoundedRectangle (area, 10.0f);
    juce::Image texture;
    switch (s.front)
    {
        case Front::cloth:      texture = makeGrilleCloth ((int) area.getWidth() + 1, (int) area.getHeight() + 1, s.cloth, seed); break;
        case Front::perforated: texture = makePerforatedMetal ((int) area.getWidth() + 1, (int) area.getHeight() + 1, s.frontMetal, seed, 9.0f); break;
        case Front::vents:      texture = makeBrushedMetal ((int) area.getWidth() + 1, (int) area.getHeight() + 1, s.frontMetal, seed); break;
    }
    fillTextured (g, shape, texture, area.getTopLeft());

    if (s.front == Front::vents)
    {
        // Machined cooling slots: full rows above the nameplate, short rows beside it;
        // the nameplate box (29.5..70.5 % of the width, 27.5..50 % of the height) stays
        // clear for the editor's lettering.
        auto slot = [&g] (float x0, float x1, float y)
        {
            const R r (x0, y, x1 - x0, 6.0f);
            g.setColour (juce::Colour (0xff050607));
            g.fillRoundedRectangle (r, 3.0f);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.drawLine (r.getX() + 3.0f, r.getBottom() + 0.5f, r.getRight() - 3.0f, r.getBottom() + 0.5f, 1.0f);
        };
        const float W = (float) faceWidth, H = (float) faceHeight;
        for (int k = 0; k < 3; ++k)
        {
            const float y = area.getY() + 24.0f + 13.0f * (float) k;
            slot (area.getX() + 40.0f, area.getCentreX() - 30.0f, y);
            slot (area.getCentreX() + 30.0f, area.getRight() - 40.0f, y);
        }
        for (float y = H * 0.3f; y < H * 0.48f; y += 13.0f)
        {
            slot (area.getX() + 40.0f, W * 0.27f, y);
            slot (W * 0.73f, area.getRight() - 40.0f, y);
        }
        // A thin light strip along the bottom of the front, below the nameplate.
        const R strip (W * 0.25f, area.getBottom() - 16.0f, W * 0.5f, 4.0f);
        juce::ColourGradient glow (juce::Colour (0x0029e0d0), strip.getX(), 0.0f, juce::Colour (0x0029e0d0), strip.getRight(), 0.0f, false);
        glow.addColour (0.5, juce::Colour (0xff29e0d0));
        g.setGradientFill (glow);
        g.fillRoundedRectangle (strip, 2.0f);
    }

    // The frame casts a shadow into the recessed front; light falls from above.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    juce::ColourGradient topShade (juce::Colours::black.withAlpha (0.55f), 0.0f, area.getY(),
                                   juce::Colours::transparentBlack, 0.0f, area.getY() + 34.0f, false);
    g.setGradientFill (topShade);
    g.fillRect (area);
    juce::ColourGradient vignette (juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                   juce::Colours::black.withAlpha (0.35f), area.getX(), area.getY(), true);
    g.setGradientFill (vignette);
    g.fillRect (area);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area.reduced (0.5f), 10.0f, 2.0f);
}

// The nameplate box the editor letters is 29.5..70.5 % of the width and 27.5..50 % of the height.
void paintLogoBand (juce::Graphics& g, const AmpFaceStyle& s, R front, uint32_t seed)
{
    if (s.logoBand == LogoBand::none)
        return;
    const float W = (float) faceWidth, H = (float) faceHeight;
    const R band = s.logoBand == LogoBand::strip ? R (front.getX(), H * 0.275f, front.getWidth(), H * 0.225f)
                                                 : R (W * 0.275f, H * 0.265f, W * 0.45f, H * 0.245f);
    juce::Path shape;
    shape.addRoundedRectangle (band, s.logoBand == LogoBand::strip ? 0.0f : 14.0f);
    dropShadow (g, shape, juce::Colours::black.withAlpha (0.7f), 8, { 0, 4 });
    fillTextured (g, shape, makeTolex ((int) band.getWidth() + 1, (int) band.getHeight() + 1, s.bandColour, seed, 1.6f),
                  band.getTopLeft());
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.12f), 0.0f, band.getY(),
                                    juce::Colours::black.withAlpha (0.25f), 0.0f, band.getBottom(), false);
        g.setGradientFill (sheen);
        g.fillRect (band);
    }
    // Chrome trim along the band's edges.
    for (float y : { band.getY() + 3.0f, band.getBottom() - 6.0f })
    {
        const R trim (band.getX() + 10.0f, y, band.getWidth() - 20.0f, 3.0f);
        g.setGradientFill (chromeGradient (trim));
        g.fillRoundedRectangle (trim, 1.5f);
    }
    if (s.logoBand == LogoBand::plaque)
        for (const P at : { P (band.getX() + 16.0f, band.getCentreY()), P (band.getRight() - 16.0f, band.getCentreY()) })
            drawScrew (g, at, 5.0f, latticeValue ((int) at.x, 3, seed) * 3.0f);
}

void paintPiping (juce::Graphics& g, R around, juce::Colour colour)
{
    if (colour.isTransparent())
        return;
    juce::Path cord;
    cord.addRoundedRectangle (around, 12.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (cord, juce::PathStrokeType (7.0f), juce::AffineTransform::translation (0.0f, 2.0f));
    g.setColour (colour.darker (0.4f));
    g.strokePath (cord, juce::PathStrokeType (5.5f));
    g.setColour (colour);
    g.strokePath (cord, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (-0.5f, -0.8f));
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.strokePath (cord, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (-0.8f, -1.4f));
}

void paintRightEnd (juce::Graphics& g, const AmpFaceStyle& s, float x, float labelY, float cy)
{
    const auto label = [&g, &s] (const char* text, P at)
    { drawEngravedText (g, text, font (Face::condensedBold, 11.0f), R (60.0f, 14.0f).withCentre (at), s.ink, juce::Justification::centred); };
    switch (s.rightEnd)
    {
        case RightEnd::lamp:
            label ("POWER", { x, labelY });
            drawJewel (g, { x, cy - 14.0f }, 10.0f, s.jewel, 0.8f);
            drawToggle (g, { x, cy + 30.0f }, 14.0f, true);
            break;
        case RightEnd::standby:
            drawJewel (g, { x, cy - 22.0f }, 9.0f, s.jewel, 0.8f);
            label ("POWER", { x - 22.0f, cy + 4.0f });
            label ("STBY", { x + 22.0f, cy + 4.0f });
            drawToggle (g, { x - 22.0f, cy + 40.0f }, 12.0f, true);
            drawToggle (g, { x + 22.0f, cy + 40.0f }, 12.0f, true);
            break;
        case RightEnd::channels:
            label ("CHANNEL", { x, labelY });
            for (int k = 0; k < 2; ++k)
            {
                const float bx = x + (k == 0 ? -20.0f : 20.0f);
                drawJewel (g, { bx, cy - 18.0f }, 5.5f, k == 0 ? juce::Colour (0xff39d65a) : s.jewel, k == 0 ? 0.9f : 0.15f);
                const R button = R (24.0f, 20.0f).withCentre ({ bx, cy + 12.0f });
                g.setColour (juce::Colours::black.withAlpha (0.6f));
                g.fillRoundedRectangle (button.translated (0.0f, 2.0f), 3.0f);
                g.setGradientFill (chromeGradient (button, juce::Colour (0xffc9ced2)));
                g.fillRoundedRectangle (button, 3.0f);
                label (k == 0 ? "RHY" : "LEAD", { bx, cy + 34.0f });
            }
            drawToggle (g, { x, cy + 50.0f }, 10.0f, true);
            break;
        case RightEnd::display:
        {
            label ("PATCH", { x, labelY });
            const R screen = R (84.0f, 34.0f).withCentre ({ x, cy - 6.0f });
            g.setColour (juce::Colour (0xff020404));
            g.fillRoundedRectangle (screen.expanded (3.0f), 5.0f);
            g.setGradientFill (juce::ColourGradient (s.jewel.withAlpha (0.28f), screen.getCentreX(), screen.getCentreY(),
                                                     s.jewel.withAlpha (0.04f), screen.getRight(), screen.getBottom(), true));
            g.fillRoundedRectangle (screen, 3.0f);
            g.setColour (s.jewel);
            g.setFont (font (Face::monoBold, 19.0f));
            g.drawText ("SYN 08", screen, juce::Justification::centred, false);
            drawToggle (g, { x, cy + 38.0f }, 12.0f, true);
            break;
        }
    }
}

void paintPanel (juce::Graphics& g, const AmpFaceStyle& s, R plate, uint32_t seed)
{
    juce::Path shape;
    shape.addRoundedRectangle (plate, 7.0f);
    dropShadow (g, shape, juce::Colours::black.withAlpha (0.8f), 10, { 0, 4 });
    fillTextured (g, shape, panelTexture (s, (int) plate.getWidth() + 1, (int) plate.getHeight() + 1, seed), plate.getTopLeft());
    {
        // Soft sheen across the plate.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), plate.getX(), plate.getY(),
                                    juce::Colours::black.withAlpha (0.06f), plate.getX(), plate.getBottom(), false);
        sheen.addColour (0.5, juce::Colours::transparentWhite);
        g.setGradientFill (sheen);
        g.fillRect (plate);
    }
    bevel (g, shape, 2.5f, juce::Colours::white.withAlpha (0.55f), juce::Colours::black.withAlpha (0.6f));
    // Printed inset border, broken at the ends where the jacks and the lamp sit.
    g.setColour (s.ink.withAlpha (0.45f));
    g.drawRoundedRectangle (plate.reduced (30.0f, 7.0f).withTrimmedLeft (64.0f).withTrimmedRight (64.0f), 4.0f, 1.2f);

    const float cy = knobCentreY (s);
    const float knobRadius = 0.0624f * (float) faceHeight;
    for (int i = 0; i < s.knobCount; ++i)
    {
        const P c (knobCentreX (i, s.knobCount), cy);
        // Recess under the knob, then the printed scale around it.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), c.x, c.y,
                                                 juce::Colours::transparentBlack, c.x + knobRadius + 6.0f, c.y, true));
        g.fillEllipse (R ((knobRadius + 6.0f) * 2.0f, (knobRadius + 6.0f) * 2.0f).withCentre (c + P (0.0f, 3.0f)));
        drawDialScale (g, c, knobRadius + 5.0f, knobRadius + 12.0f, s.ink, 11, false);
        // Numbers only where the arc runs above the knob: the editor letters the caption
        // under it.
        for (int k = 0; s.numbered && k <= 10; ++k)
        {
            const float a = pi * 5.0f / 6.0f * ((float) k / 5.0f - 1.0f);
            if (std::cos (a) < -0.6f)
                continue;
            const P at (c.x + std::sin (a) * (knobRadius + 21.0f), c.y - std::cos (a) * (knobRadius + 21.0f));
            g.setColour (s.ink);
            g.setFont (font (Face::sansBold, 11.0f));
            g.drawText (juce::String (k), R (22.0f, 13.0f).withCentre (at), juce::Justification::centred, false);
        }
    }

    // Input jacks at the left end, pilot lamp and power switch at the right end.
    const float leftX = (plate.getX() + knobCentreX (0, s.knobCount) - knobRadius - 12.0f) * 0.5f;
    const float rightX = (plate.getRight() + knobCentreX (s.knobCount - 1, s.knobCount) + knobRadius + 12.0f) * 0.5f;
    drawEngravedText (g, "INPUT", font (Face::condensedBold, 12.0f), R (80.0f, 14.0f).withCentre ({ leftX, plate.getY() + 16.0f }),
                      s.ink, juce::Justification::centred);
    drawJack (g, { leftX, cy - 16.0f }, 12.0f);
    drawJack (g, { leftX, cy + 24.0f }, 12.0f);
    paintRightEnd (g, s, rightX, plate.getY() + 16.0f, cy);

    for (auto corner : { plate.getTopLeft(), plate.getTopRight(), plate.getBottomLeft(), plate.getBottomRight() })
    {
        const P inward ((corner.x < plate.getCentreX() ? 14.0f : -14.0f), (corner.y < plate.getCentreY() ? 14.0f : -14.0f));
        drawScrew (g, corner + inward, 5.5f, latticeValue ((int) corner.x, (int) corner.y, seed) * 3.0f);
    }
}

juce::Image paintAmpFace (const AmpFaceStyle& s)
{
    const uint32_t seed = seedFromText (s.fileName);
    juce::Image image (juce::Image::ARGB, faceWidth, faceHeight, true);
    juce::Graphics g (image);
    const R all (0.0f, 0.0f, (float) faceWidth, (float) faceHeight);

    // Cabinet shell.
    g.fillAll (juce::Colour (0xff0b0d0c));
    juce::Path shell;
    shell.addRoundedRectangle (all.reduced (1.0f), 14.0f);
    juce::Image frameTexture;
    switch (s.frame)
    {
        case Frame::tolex:        frameTexture = makeTolex (faceWidth, faceHeight, s.frameColour, seed + 1u, s.grain); break;
        case Frame::diamondPlate: frameTexture = makeDiamondPlate (faceWidth, faceHeight, s.frameColour, seed + 1u, 30.0f); break;
        case Frame::graphite:     frameTexture = makeBrushedMetal (faceWidth, faceHeight, s.frameColour, seed + 1u); break;
        case Frame::wood:         frameTexture = makeWood (faceWidth, faceHeight, s.frameColour, seed + 1u); break;
    }
    fillTextured (g, shell, frameTexture, {});
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shell);
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.10f), 0.0f, 0.0f,
                                    juce::Colours::black.withAlpha (0.30f), 0.0f, (float) faceHeight, false);
        g.setGradientFill (light);
        g.fillRect (all);
    }
    bevel (g, shell, 3.0f, juce::Colours::white.withAlpha (0.25f), juce::Colours::black.withAlpha (0.7f));

    const float panelTop = s.bandTop * (float) faceHeight - 16.0f;
    const float panelBottom = s.bandBottom * (float) faceHeight + 8.0f;
    const R front (44.0f, 34.0f, (float) faceWidth - 88.0f, panelTop - 52.0f);
    paintFront (g, s, front, seed + 2u);
    paintLogoBand (g, s, front, seed + 4u);
    paintPiping (g, front.expanded (7.0f), s.piping);

    paintPanel (g, s, R (40.0f, panelTop, (float) faceWidth - 80.0f, panelBottom - panelTop), seed + 3u);
    if (s.valueRail)
    {
        // Centred on the value texts, which the editor prints at 91 % of the face height.
        const float railTop = std::max (panelBottom + 4.0f, 0.91f * (float) faceHeight - 15.0f);
        const R rail (96.0f, railTop, (float) faceWidth - 192.0f, 0.91f * (float) faceHeight + 15.0f - railTop);
        juce::Path railShape;
        railShape.addRoundedRectangle (rail, rail.getHeight() * 0.5f);
        g.setColour (juce::Colour (0xff0e1110));
        g.fillPath (railShape);
        bevel (g, railShape, 2.0f, juce::Colours::black.withAlpha (0.7f), juce::Colours::white.withAlpha (0.3f));
    }

    if (! s.corners.isTransparent())
    {
        const float size = 64.0f;
        drawCornerProtector (g, { 2.0f, 2.0f }, size, 0, s.corners);
        drawCornerProtector (g, { (float) faceWidth - 2.0f, 2.0f }, size, 1, s.corners);
        drawCornerProtector (g, { (float) faceWidth - 2.0f, (float) faceHeight - 2.0f }, size, 2, s.corners);
        drawCornerProtector (g, { 2.0f, (float) faceHeight - 2.0f }, size, 3, s.corners);
    }
    return image;
}

const AmpFaceStyle ampFaceStyles[] = {
    // file, knobs, band, frame, frame colour, grain, front, cloth, front metal, finish, panel, ink, piping, corners, jewel,
    // value rail, logo band, band colour, numbered dials, right end
    // A silver-panel American clean amp: black tolex, silver cloth, aluminium trim, numbered dials.
    { "amp-clean-v3.png", 7, 0.638f, 0.85f, Frame::tolex, juce::Colour (0xff1b1b1c), 2.2f, Front::cloth,
      { juce::Colour (0xffd1ccbc), juce::Colour (0xffaaa595), 4.0f, Weave::plain }, {}, Finish::brushed,
      juce::Colour (0xffd9dcdb), juce::Colour (0xff1d2327), juce::Colour (0xffc9c9c2), juce::Colour (0xffb9bec2), juce::Colour (0xffe03a2a),
      false, LogoBand::none, {}, true, RightEnd::lamp },
    // A British plexi: levant tolex, brown basket cloth, white piping, gold panel, power and standby.
    { "amp-british-v3.png", 7, 0.632f, 0.867f, Frame::tolex, juce::Colour (0xff161616), 3.6f, Front::cloth,
      { juce::Colour (0xff5a3b26), juce::Colour (0xff2f1d12), 4.5f, Weave::basket }, {}, Finish::brushed,
      juce::Colour (0xffe4c676), juce::Colour (0xff231a0c), juce::Colour (0xffe9e4d6), juce::Colour (0xff3b3d3f), juce::Colour (0xffd52f1c),
      false, LogoBand::none, {}, true, RightEnd::standby },
    // A high-gain head: steel mesh front with a black logo band, black panel, two channels.
    { "amp-515-rig-v3.png", 7, 0.622f, 0.856f, Frame::tolex, juce::Colour (0xff141414), 2.0f, Front::perforated,
      {}, juce::Colour (0xff3a3d40), Finish::powder,
      juce::Colour (0xff1e2123), juce::Colour (0xffd6dadc), {}, juce::Colour (0xffb9bec2), juce::Colour (0xff38c35a),
      false, LogoBand::strip, juce::Colour (0xff101112), false, RightEnd::channels },
    // Its red-panel sibling, the logo on a plate of its own.
    { "amp-515-red-v3.png", 7, 0.642f, 0.851f, Frame::tolex, juce::Colour (0xff151313), 2.0f, Front::perforated,
      {}, juce::Colour (0xff393536), Finish::powder,
      juce::Colour (0xff8c1c1a), juce::Colour (0xfff1e6e0), juce::Colour (0xffa3201c), juce::Colour (0xffb9bec2), juce::Colour (0xffff3b2a),
      false, LogoBand::plaque, juce::Colour (0xff1a1414), false, RightEnd::channels },
    // And the blue one: blue tolex, dark cloth, power and standby.
    { "amp-515-blue-v3.png", 7, 0.647f, 0.856f, Frame::tolex, juce::Colour (0xff1c3563), 2.4f, Front::cloth,
      { juce::Colour (0xff4f5a69), juce::Colour (0xff2c333d), 3.6f, Weave::plain }, {}, Finish::powder,
      juce::Colour (0xff1b2a44), juce::Colour (0xffcfe0f5), juce::Colour (0xff9fb6d8), juce::Colour (0xffb9bec2), juce::Colour (0xff3a8cff),
      false, LogoBand::strip, juce::Colour (0xff111318), false, RightEnd::standby },
    // A Californian boutique head in a hardwood cabinet with a cane grille.
    { "amp-mega-four-v3.png", 7, 0.619f, 0.824f, Frame::wood, juce::Colour (0xff7a4a28), 0.0f, Front::cloth,
      { juce::Colour (0xffc9a86c), juce::Colour (0xff9c7c47), 6.0f, Weave::wicker }, {}, Finish::powder,
      juce::Colour (0xff151515), juce::Colour (0xffd9b970), {}, {}, juce::Colour (0xffe8452b),
      true, LogoBand::none, {}, false, RightEnd::channels },
    // A chrome-faced lead head: salt-and-pepper cloth, power and standby.
    { "amp-slow-1000-v3.png", 7, 0.625f, 0.849f, Frame::tolex, juce::Colour (0xff171717), 2.0f, Front::cloth,
      { juce::Colour (0xff777777), juce::Colour (0xff2d2d2d), 3.8f, Weave::saltPepper }, {}, Finish::brushed,
      juce::Colour (0xffd0d4d7), juce::Colour (0xff1b2024), {}, juce::Colour (0xffb9bec2), juce::Colour (0xffff5a3a),
      false, LogoBand::none, {}, false, RightEnd::standby },
    // A cream-tolex super lead: brown cloth, gold panel and piping, numbered dials.
    { "amp-sexi-v3.png", 7, 0.642f, 0.862f, Frame::tolex, juce::Colour (0xffe2d9c0), 2.4f, Front::cloth,
      { juce::Colour (0xff553a27), juce::Colour (0xff332216), 4.2f, Weave::basket }, {}, Finish::brushed,
      juce::Colour (0xffe2c272), juce::Colour (0xff2a1d0c), juce::Colour (0xffc9a24f), juce::Colour (0xffc8b27a), juce::Colour (0xffff4a28),
      true, LogoBand::none, {}, true, RightEnd::standby },
    // A rack-style synth unit: graphite, machined vents and a patch display.
    { "amp-synth-v3.png", 7, 0.625f, 0.861f, Frame::graphite, juce::Colour (0xff2b2f33), 0.0f, Front::vents,
      {}, juce::Colour (0xff1d2024), Finish::powder,
      juce::Colour (0xff16191c), juce::Colour (0xff7fe7dc), {}, {}, juce::Colour (0xff29e0d0),
      false, LogoBand::none, {}, false, RightEnd::display },
    { "amp-crunch-lab-v3.png", 7, 0.638f, 0.85f, Frame::tolex, juce::Colour (0xffc4601d), 2.3f, Front::cloth,
      { juce::Colour (0xff2b2a29), juce::Colour (0xff171615), 3.8f, Weave::basket }, {}, Finish::brushed,
      juce::Colour (0xffcfd2d3), juce::Colour (0xff1d1f21), juce::Colour (0xffe7e1d3), juce::Colour (0xff2c2d2f), juce::Colour (0xffff9a2a),
      true, LogoBand::plaque, juce::Colour (0xffd06a24), true, RightEnd::lamp },
    { "amp-blue-current-v3.png", 7, 0.638f, 0.85f, Frame::tolex, juce::Colour (0xff14233f), 2.0f, Front::cloth,
      { juce::Colour (0xff9fb3c9), juce::Colour (0xff5d7089), 3.6f, Weave::saltPepper }, {}, Finish::brushed,
      juce::Colour (0xffc9d3dc), juce::Colour (0xff142238), juce::Colour (0xffd7dde3), juce::Colour (0xffb9bec2), juce::Colour (0xff4aa3ff),
      false, LogoBand::none, {}, true, RightEnd::lamp },
    // The metal head: diamond plate, steel mesh behind a black logo band, hammertone panel.
    { "amp-heavy-metal-v3.png", 9, 0.63f, 0.844f, Frame::diamondPlate, juce::Colour (0xff868b8f), 0.0f, Front::perforated,
      {}, juce::Colour (0xff2a2c2e), Finish::hammertone,
      juce::Colour (0xff1a1a1b), juce::Colour (0xffe14a3c), {}, {}, juce::Colour (0xffff2a1a),
      true, LogoBand::strip, juce::Colour (0xff0e0e0f), false, RightEnd::channels },
    { "amp-head-v1.png", 7, 0.638f, 0.85f, Frame::tolex, juce::Colour (0xff181818), 2.2f, Front::cloth,
      { juce::Colour (0xff8a8a88), juce::Colour (0xff3a3a39), 3.8f, Weave::saltPepper }, {}, Finish::brushed,
      juce::Colour (0xffc9cccd), juce::Colour (0xff1c2024), juce::Colour (0xffbdbdb7), juce::Colour (0xffb9bec2), juce::Colour (0xffe03a2a) },
    { "heavy-metal-v1.png", 9, 0.63f, 0.844f, Frame::diamondPlate, juce::Colour (0xff7a7f83), 0.0f, Front::perforated,
      {}, juce::Colour (0xff242628), Finish::hammertone,
      juce::Colour (0xff202122), juce::Colour (0xffcfd3d6), {}, {}, juce::Colour (0xffff2a1a), true },
};
} // namespace

void addAmpFaces (ArtworkList& list)
{
    for (auto& style : ampFaceStyles)
        list.push_back ({ style.fileName, [&style] { return encodePng (paintAmpFace (style), true); } });
}
} // namespace vevArt
