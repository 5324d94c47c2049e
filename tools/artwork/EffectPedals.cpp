// The three effects-card pedals (delay, chorus, reverb). The card stretches each face
// over 280 x 406 and places its own knobs, captions, value texts, lamp and footswitch
// area over it; the fractions below are those places in a 280 x 406 frame. Each is
// dressed as a unit of its own: a hammered tape echo with a reel window and a diamond-plate
// treadle, a pale compact chorus with a rubber pad, and a sparkle-blue spring reverb with
// a stomp switch.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <cmath>

namespace vevArt
{
namespace
{
constexpr float frameW = 280.0f, frameH = 406.0f, scale = 2.0f;
constexpr int spaceWidth = (int) (frameW * scale), spaceHeight = (int) (frameH * scale);
constexpr float pi = 3.14159265f;
// The card turns its knobs through 135 degrees either side of twelve o'clock.
constexpr float knobSweep = 0.75f * pi;

enum class Unit { tapeEcho, chorus, springReverb };

struct SpacePedalStyle
{
    const char* fileName;
    Unit unit;
    const char* name;
    const char* model;
    juce::Colour body;
    juce::Colour ink;
    juce::Colour accent;
    float lampY;                  // the card's lamp, in the frame
    int knobCount;
    P knobs[4];                   // centres in the 280 x 406 frame
};

P at (P framePoint) { return framePoint * scale; }
R areaAt (R frameArea) { return frameArea.transformedBy (juce::AffineTransform::scale (scale)); }

juce::Image topFinish (const SpacePedalStyle& s, uint32_t seed)
{
    switch (s.unit)
    {
        case Unit::tapeEcho: return makeHammertone (spaceWidth, spaceHeight, s.body, seed);
        case Unit::chorus: return makePowderCoat (spaceWidth, spaceHeight, s.body, seed, 0.5f);
        case Unit::springReverb: return makePowderCoat (spaceWidth, spaceHeight, s.body, seed, 6.0f);
    }
    return {};
}

// The tape echo's smoked window between the knob columns: two reels and the tape between.
void drawReelWindow (juce::Graphics& g, const SpacePedalStyle& s)
{
    const R window = areaAt (R (110.0f, 86.0f, 60.0f, 52.0f));
    g.setGradientFill (chromeGradient (window.expanded (5.0f)));
    g.fillRoundedRectangle (window.expanded (5.0f), 10.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2118), window.getX(), window.getY(), juce::Colour (0xff0c0a08),
                                             window.getX(), window.getBottom(), false));
    g.fillRoundedRectangle (window, 7.0f);
    const float reelR = 11.0f * scale;
    const P left = window.getCentre() + P (-13.5f * scale, -4.0f * scale), right = window.getCentre() + P (13.5f * scale, -4.0f * scale);
    // The tape: wound on both reels and led round the heads along the bottom.
    g.setColour (juce::Colour (0xff4a3424));
    juce::Path tape;
    tape.startNewSubPath (left + P (-reelR * 0.8f, 0.0f));
    tape.lineTo (window.getX() + 8.0f, window.getBottom() - 10.0f);
    tape.lineTo (window.getRight() - 8.0f, window.getBottom() - 10.0f);
    tape.lineTo (right + P (reelR * 0.8f, 0.0f));
    g.strokePath (tape, juce::PathStrokeType (3.0f));
    for (auto c : { left, right })
    {
        // Wound tape under a metal flange with three round windows, and the hub.
        g.setColour (juce::Colour (0xff3a2a1d));
        g.fillEllipse (R (reelR * 1.6f, reelR * 1.6f).withCentre (c));
        juce::Path flange;
        flange.addEllipse (R (reelR * 2.0f, reelR * 2.0f).withCentre (c));
        for (int k = 0; k < 3; ++k)
        {
            const float a = (float) k * 2.0f * pi / 3.0f + 0.3f;
            flange.addEllipse (R (reelR * 0.62f, reelR * 0.62f).withCentre (c + P (std::sin (a), -std::cos (a)) * (reelR * 0.56f)));
        }
        flange.setUsingNonZeroWinding (false);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdfe3e1), c.x - reelR, c.y - reelR, juce::Colour (0xff7d8482),
                                                 c.x + reelR, c.y + reelR, false));
        g.fillPath (flange);
        g.setColour (juce::Colour (0xff2c2f30));
        g.fillEllipse (R (reelR * 0.42f, reelR * 0.42f).withCentre (c));
        g.setColour (juce::Colour (0xffc9ccc8));
        g.fillEllipse (R (reelR * 0.2f, reelR * 0.2f).withCentre (c));
    }
    // Glass: a soft reflection across the top-left.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), window.getX(), window.getY(),
                                             juce::Colours::transparentWhite, window.getCentreX(), window.getCentreY(), false));
    g.fillRoundedRectangle (window, 7.0f);
    drawEngravedText (g, "TAPE", font (Face::condensedBold, 13.0f), R (window.getWidth(), 16.0f).withCentre ({ window.getCentreX(), window.getBottom() + 16.0f }),
                      s.ink.withAlpha (0.8f), juce::Justification::centred);
}

// The chorus's printed waves: two voices a little out of phase, either side of its mix knob.
void drawWaves (juce::Graphics& g, const SpacePedalStyle& s)
{
    for (int voice = 0; voice < 2; ++voice)
        for (float side : { -1.0f, 1.0f })
        {
            juce::Path wave;
            const float x0 = side < 0.0f ? 26.0f : 184.0f;
            for (int i = 0; i <= 60; ++i)
            {
                const float x = x0 + 70.0f * (float) i / 60.0f;
                const float y = 158.0f + 9.0f * std::sin ((x - 26.0f) * 0.11f + (float) voice * 1.1f);
                if (i == 0)
                    wave.startNewSubPath (at ({ x, y }));
                else
                    wave.lineTo (at ({ x, y }));
            }
            g.setColour ((voice == 0 ? s.accent : s.ink).withAlpha (voice == 0 ? 0.75f : 0.35f));
            g.strokePath (wave, juce::PathStrokeType (voice == 0 ? 3.5f : 2.5f, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
        }
}

// The spring reverb's tank spring, coiled down the gap between its knob columns.
void drawSpring (juce::Graphics& g, const SpacePedalStyle& s)
{
    const float x = 140.0f * scale, top = 70.0f * scale, bottom = 172.0f * scale, w = 9.0f * scale;
    for (float anchor : { top, bottom })
    {
        g.setGradientFill (chromeGradient (R (w * 2.4f, 12.0f).withCentre ({ x, anchor })));
        g.fillRoundedRectangle (R (w * 2.4f, 12.0f).withCentre ({ x, anchor }), 4.0f);
    }
    const int turns = 14;
    for (int i = 0; i < turns; ++i)
    {
        const float y0 = top + 8.0f + (bottom - top - 16.0f) * (float) i / (float) turns;
        const float y1 = y0 + (bottom - top - 16.0f) / (float) turns;
        juce::Path coil;
        coil.startNewSubPath (x - w, y0);
        coil.cubicTo (x - w * 0.4f, y0 - 6.0f, x + w * 0.4f, y1 - 6.0f, x + w, y1);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (coil, juce::PathStrokeType (4.0f), juce::AffineTransform::translation (1.5f, 2.5f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef2f4), x - w, y0, s.accent.darker (0.6f), x + w, y1, false));
        g.strokePath (coil, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawTreadle (juce::Graphics& g, const SpacePedalStyle& s, uint32_t seed)
{
    if (s.unit == Unit::springReverb)
    {
        drawStompSwitch (g, at ({ 140.0f, 329.0f }), 30.0f * scale);
        for (float side : { -1.0f, 1.0f })
            drawJack (g, at ({ 140.0f + side * 92.0f, 329.0f }), 9.0f * scale);
        return;
    }
    // Full-width pads: the card's click area spans frame x 17..263, y 279..379.
    const R pad = R (at ({ 22.0f, 276.0f }), at ({ 258.0f, 384.0f }));
    juce::Path padShape;
    padShape.addRoundedRectangle (pad, s.unit == Unit::tapeEcho ? 10.0f : 22.0f);
    dropShadow (g, padShape, juce::Colours::black.withAlpha (0.85f), 14, { 0, 6 });
    if (s.unit == Unit::tapeEcho)
    {
        // A steel treadle in a polished frame, hinged along its top edge.
        fillTextured (g, padShape, makeDiamondPlate ((int) pad.getWidth() + 1, (int) pad.getHeight() + 1,
                                                     juce::Colour (0xff8d959b), seed + 4u, 22.0f), pad.getTopLeft());
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillPath (padShape);
        bevel (g, padShape, 6.0f, juce::Colours::white.withAlpha (0.7f), juce::Colours::black.withAlpha (0.8f));
        g.setGradientFill (chromeGradient (R (pad.getX(), pad.getY() - 12.0f, pad.getWidth(), 16.0f)));
        g.fillRoundedRectangle (R (pad.getX() - 4.0f, pad.getY() - 12.0f, pad.getWidth() + 8.0f, 14.0f), 6.0f);
        for (float side : { -1.0f, 1.0f })
            drawScrew (g, { pad.getCentreX() + side * (pad.getWidth() * 0.5f - 20.0f), pad.getY() - 5.0f }, 7.0f, 0.5f);
        return;
    }
    // The chorus: a ribbed rubber pad over a recess, with a metal name plate set into it.
    const R recess = pad.expanded (6.0f);
    g.setColour (shade (s.body, 0.55f));
    g.fillRoundedRectangle (recess, 26.0f);
    fillTextured (g, padShape, makeRubberTread ((int) pad.getWidth() + 1, (int) pad.getHeight() + 1,
                                                juce::Colour (0xff26282a), seed + 4u, 10.0f), pad.getTopLeft());
    bevel (g, padShape, 3.0f, juce::Colours::white.withAlpha (0.25f), juce::Colours::black.withAlpha (0.9f));
    const R plate = R (pad.getWidth() * 0.46f, 30.0f).withCentre ({ pad.getCentreX(), pad.getBottom() - 30.0f });
    g.setGradientFill (chromeGradient (plate));
    g.fillRoundedRectangle (plate, 6.0f);
    drawEngravedText (g, "VEVUDURUR", font (Face::sansBold, 18.0f), plate, juce::Colour (0xff1a2224), juce::Justification::centred);
}

juce::Image paintSpacePedal (const SpacePedalStyle& s)
{
    const uint32_t seed = seedFromText (s.fileName);
    const float W = (float) spaceWidth, H = (float) spaceHeight;
    juce::Image image (juce::Image::ARGB, spaceWidth, spaceHeight, true);
    juce::Graphics g (image);

    // Enclosure: the echo is a squarer box, the compact units rounder.
    const float corner = s.unit == Unit::tapeEcho ? 18.0f : 34.0f;
    const R outer (4.0f, 4.0f, W - 8.0f, H - 8.0f);
    juce::Path box;
    box.addRoundedRectangle (outer, corner);
    g.setGradientFill (juce::ColourGradient (s.body.brighter (0.3f), outer.getX(), outer.getY(),
                                             s.body.darker (1.2f), outer.getRight(), outer.getBottom(), false));
    g.fillPath (box);
    const R top = outer.reduced (14.0f);
    juce::Path topShape;
    topShape.addRoundedRectangle (top, corner - 8.0f);
    fillTextured (g, topShape, topFinish (s, seed), {});
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (topShape);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.2f), top.getX(), top.getY(),
                                    juce::Colours::black.withAlpha (0.25f), top.getRight(), top.getBottom(), false);
        sheen.addColour (0.4, juce::Colours::transparentWhite);
        g.setGradientFill (sheen);
        g.fillRect (top);
        if (s.unit == Unit::springReverb)
        {
            // The reverb's night sky, fading towards the switch.
            Rng rng (seed + 3u);
            for (int i = 0; i < 120; ++i)
            {
                const P star (rng.range (top.getX(), top.getRight()), rng.range (top.getY(), H * 0.64f));
                g.setColour (s.accent.withAlpha (rng.range (0.08f, 0.4f)));
                const float r = rng.range (0.8f, 2.4f);
                g.fillEllipse (R (2.0f * r, 2.0f * r).withCentre (star));
            }
        }
    }
    bevel (g, topShape, 2.5f, juce::Colours::white.withAlpha (0.45f), juce::Colours::black.withAlpha (0.5f));
    bevel (g, box, 2.5f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.8f));
    if (s.unit == Unit::tapeEcho)
        for (float x : { 30.0f, 250.0f })
            for (float y : { 22.0f, 250.0f })
                drawScrew (g, at ({ x, y }), 6.0f, x * 0.01f + y * 0.003f);

    // Knob wells with scales over the card's knob travel; the card draws knobs of radius 24
    // (frame pixels).
    for (int k = 0; k < s.knobCount; ++k)
    {
        const P c = at (s.knobs[k]);
        const float r = 24.0f * scale;
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), c.x, c.y,
                                                 juce::Colours::transparentBlack, c.x + r + 10.0f, c.y, true));
        g.fillEllipse (R ((r + 10.0f) * 2.0f, (r + 10.0f) * 2.0f).withCentre (c + P (0.0f, 4.0f)));
        drawDialScale (g, c, r + 3.0f, r + 10.0f, s.ink.withAlpha (0.7f), 11, false, knobSweep);
    }
    switch (s.unit)
    {
        case Unit::tapeEcho: drawReelWindow (g, s); break;
        case Unit::chorus: drawWaves (g, s); break;
        case Unit::springReverb: drawSpring (g, s); break;
    }

    // Name between the knob rows and the footswitch, in each unit's own lettering.
    const float nameY = at ({ 0.0f, 238.0f }).y;
    const R nameArea = R (W - 80.0f, 56.0f).withCentre ({ W * 0.5f, nameY });
    if (s.unit == Unit::springReverb)
    {
        // An enamel badge.
        const R badge = nameArea.withSizeKeepingCentre (W * 0.62f, 62.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (badge.translated (0.0f, 4.0f), 31.0f);
        g.setGradientFill (chromeGradient (badge.expanded (4.0f)));
        g.fillRoundedRectangle (badge.expanded (4.0f), 35.0f);
        g.setColour (juce::Colour (0xffe8e1c9));
        g.fillRoundedRectangle (badge, 31.0f);
        drawEngravedText (g, s.name, font (Face::serifBold, 44.0f), badge, s.body.darker (0.3f), juce::Justification::centred, 1.5f);
    }
    else
    {
        const auto face = s.unit == Unit::tapeEcho ? font (Face::serifBoldItalic, 56.0f) : font (Face::condensedBold, 54.0f);
        drawEngravedText (g, s.name, face, nameArea, s.ink, juce::Justification::centred, 2.0f);
        g.setColour (s.accent);
        if (s.unit == Unit::chorus)
            g.drawRoundedRectangle (nameArea.withSizeKeepingCentre (W * 0.6f, 64.0f), 8.0f, 3.0f);
        else
            g.fillRoundedRectangle (R (W * 0.36f, 4.0f).withCentre ({ W * 0.5f, nameY + 34.0f }), 2.0f);
    }
    drawEngravedText (g, s.model, font (Face::condensedBold, 17.0f),
                      R (W - 80.0f, 20.0f).withCentre ({ W * 0.5f, nameY + 52.0f }), s.ink.withAlpha (0.8f), juce::Justification::centred);

    drawTreadle (g, s, seed);

    // The lamp's chrome bezel (the card draws the lamp in it) and its legend.
    const P lamp = at ({ 140.0f, s.lampY });
    g.setGradientFill (chromeGradient (R (22.0f, 22.0f).withCentre (lamp)));
    g.fillEllipse (R (22.0f, 22.0f).withCentre (lamp));
    g.setColour (juce::Colour (0xff0b0d0e));
    g.fillEllipse (R (15.0f, 15.0f).withCentre (lamp));
    drawEngravedText (g, "CHECK", font (Face::condensedBold, 14.0f), R (80.0f, 16.0f).withCentre (lamp + P (0.0f, -20.0f)),
                      s.ink.withAlpha (0.7f), juce::Justification::centred);
    return image;
}

const SpacePedalStyle spaceStyles[] = {
    { "space-delay-v1.png", Unit::tapeEcho, "Delay", "DE-3  TAPE ECHO", juce::Colour (0xff27323a), juce::Colour (0xfff0f1e7),
      juce::Colour (0xff68ddf4), 406.0f * 0.07f, 4,
      { { 71.0f, 64.0f }, { 209.0f, 64.0f }, { 71.0f, 158.0f }, { 209.0f, 158.0f } } },
    { "space-chorus-v1.png", Unit::chorus, "CHORUS", "CH-2  STEREO CHORUS", juce::Colour (0xffc9e4e2), juce::Colour (0xff102e34),
      juce::Colour (0xff2b8a9a), 406.0f * 0.075f, 3, { { 71.0f, 64.0f }, { 209.0f, 64.0f }, { 140.0f, 158.0f }, {} } },
    { "space-reverb-v1.png", Unit::springReverb, "Reverb", "SR-7  SPRING & HALL", juce::Colour (0xff161f38),
      juce::Colour (0xfff0f1e7), juce::Colour (0xff6f9dff), 406.0f * 0.1f, 4,
      { { 88.0f, 72.0f }, { 192.0f, 72.0f }, { 88.0f, 166.0f }, { 192.0f, 166.0f } } },
};
} // namespace

void addEffectPedals (ArtworkList& list)
{
    for (auto& style : spaceStyles)
        list.push_back ({ style.fileName, [&style] { return encodePng (paintSpacePedal (style), false); } });
}
} // namespace vevArt
