// The three effects-card pedals (delay, chorus, reverb). The card stretches each face
// over 280 x 406 and places its own knobs, captions, value texts, lamp and footswitch
// area over it; the fractions below are those places in a 280 x 406 frame.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

namespace vevArt
{
namespace
{
constexpr float frameW = 280.0f, frameH = 406.0f, scale = 2.0f;
constexpr int spaceWidth = (int) (frameW * scale), spaceHeight = (int) (frameH * scale);

struct SpacePedalStyle
{
    const char* fileName;
    const char* name;
    juce::Colour body;
    juce::Colour ink;
    juce::Colour accent;
    bool wideTreadle;             // hinged full-width pad, or a single stomp switch
    int knobCount;
    P knobs[4];                   // centres in the 280 x 406 frame
};

P at (P framePoint) { return framePoint * scale; }

juce::Image paintSpacePedal (const SpacePedalStyle& s)
{
    const uint32_t seed = seedFromText (s.fileName);
    const float W = (float) spaceWidth, H = (float) spaceHeight;
    juce::Image image (juce::Image::ARGB, spaceWidth, spaceHeight, true);
    juce::Graphics g (image);

    const R outer (4.0f, 4.0f, W - 8.0f, H - 8.0f);
    juce::Path box;
    box.addRoundedRectangle (outer, 34.0f);
    g.setGradientFill (juce::ColourGradient (s.body.brighter (0.3f), outer.getX(), outer.getY(),
                                             s.body.darker (1.2f), outer.getRight(), outer.getBottom(), false));
    g.fillPath (box);
    const R top = outer.reduced (14.0f);
    juce::Path topShape;
    topShape.addRoundedRectangle (top, 26.0f);
    fillTextured (g, topShape, makePowderCoat (spaceWidth, spaceHeight, s.body, seed, 2.0f), {});
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (topShape);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.2f), top.getX(), top.getY(),
                                    juce::Colours::black.withAlpha (0.25f), top.getRight(), top.getBottom(), false);
        sheen.addColour (0.4, juce::Colours::transparentWhite);
        g.setGradientFill (sheen);
        g.fillRect (top);
        // A faint starfield of the "space" series.
        Rng rng (seed + 3u);
        for (int i = 0; i < 90; ++i)
        {
            const P star (rng.range (top.getX(), top.getRight()), rng.range (top.getY(), H * 0.64f));
            g.setColour (s.accent.withAlpha (rng.range (0.08f, 0.35f)));
            const float r = rng.range (0.8f, 2.4f);
            g.fillEllipse (R (2.0f * r, 2.0f * r).withCentre (star));
        }
    }
    bevel (g, topShape, 2.5f, juce::Colours::white.withAlpha (0.45f), juce::Colours::black.withAlpha (0.5f));
    bevel (g, box, 2.5f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.8f));

    // Knob wells with scales; the card draws knobs of radius 24 (frame pixels).
    for (int k = 0; k < s.knobCount; ++k)
    {
        const P c = at (s.knobs[k]);
        const float r = 24.0f * scale;
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), c.x, c.y,
                                                 juce::Colours::transparentBlack, c.x + r + 10.0f, c.y, true));
        g.fillEllipse (R ((r + 10.0f) * 2.0f, (r + 10.0f) * 2.0f).withCentre (c + P (0.0f, 4.0f)));
        drawDialScale (g, c, r + 3.0f, r + 10.0f, s.ink.withAlpha (0.7f), 11, false);
    }

    // Name between the knob rows and the footswitch.
    const float nameY = at ({ 0.0f, 238.0f }).y;
    drawEngravedText (g, s.name, font (Face::sansBold, 50.0f), R (W - 80.0f, 56.0f).withCentre ({ W * 0.5f, nameY }),
                      s.ink, juce::Justification::centred, 2.0f);
    g.setColour (s.accent);
    g.fillRoundedRectangle (R (W * 0.36f, 4.0f).withCentre ({ W * 0.5f, nameY + 34.0f }), 2.0f);
    drawEngravedText (g, "VEVUDURUR  SPACE SERIES", font (Face::condensedBold, 17.0f),
                      R (W - 80.0f, 20.0f).withCentre ({ W * 0.5f, nameY + 52.0f }), s.ink.withAlpha (0.75f), juce::Justification::centred);

    // Footswitch: the card's click area spans frame x 17..263, y 279..379.
    if (s.wideTreadle)
    {
        const R pad = R (at ({ 22.0f, 276.0f }), at ({ 258.0f, 384.0f }));
        juce::Path padShape;
        padShape.addRoundedRectangle (pad, 18.0f);
        dropShadow (g, padShape, juce::Colours::black.withAlpha (0.85f), 14, { 0, 6 });
        fillTextured (g, padShape, makeRubberTread ((int) pad.getWidth() + 1, (int) pad.getHeight() + 1,
                                                    juce::Colour (0xff2b2d2f), seed + 4u, 14.0f), pad.getTopLeft());
        // Hinge and the metal frame of the pedal pad.
        g.setGradientFill (chromeGradient (R (pad.getX(), pad.getY() - 10.0f, pad.getWidth(), 14.0f)));
        g.fillRoundedRectangle (R (pad.getX() + 20.0f, pad.getY() - 8.0f, pad.getWidth() - 40.0f, 12.0f), 5.0f);
        bevel (g, padShape, 3.0f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.9f));
    }
    else
    {
        drawStompSwitch (g, at ({ 140.0f, 329.0f }), 30.0f * scale);
        for (float side : { -1.0f, 1.0f })
            drawJack (g, at ({ 140.0f + side * 92.0f, 329.0f }), 9.0f * scale);
    }

    // Lamp socket ring (the card draws the lamp).
    drawEngravedText (g, "CHECK", font (Face::condensedBold, 14.0f),
                      R (80.0f, 16.0f).withCentre (at ({ 140.0f, 14.0f })), s.ink.withAlpha (0.7f), juce::Justification::centred);
    return image;
}

const SpacePedalStyle spaceStyles[] = {
    { "space-delay-v1.png", "DELAY", juce::Colour (0xff1f2a33), juce::Colour (0xfff0f1e7), juce::Colour (0xff68ddf4), true, 4,
      { { 71.0f, 64.0f }, { 209.0f, 64.0f }, { 71.0f, 158.0f }, { 209.0f, 158.0f } } },
    { "space-chorus-v1.png", "CHORUS", juce::Colour (0xffc9e4e2), juce::Colour (0xff102e34), juce::Colour (0xff2b8a9a), true, 3,
      { { 71.0f, 64.0f }, { 209.0f, 64.0f }, { 140.0f, 158.0f }, {} } },
    { "space-reverb-v1.png", "REVERB", juce::Colour (0xff161f38), juce::Colour (0xfff0f1e7), juce::Colour (0xff6f9dff), false, 4,
      { { 88.0f, 72.0f }, { 192.0f, 72.0f }, { 88.0f, 166.0f }, { 192.0f, 166.0f } } },
};
} // namespace

void addEffectPedals (ArtworkList& list)
{
    for (auto& style : spaceStyles)
        list.push_back ({ style.fileName, [&style] { return encodePng (paintSpacePedal (style), false); } });
}
} // namespace vevArt
