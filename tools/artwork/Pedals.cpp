// Stompbox faces for the pedal board (aspect 21:32), one per pedal type, a generic
// face and the knob cap. The editor lays its knobs, the footswitch click area and the
// status lamp over these faces at the per-type fractions below, so the faces carry the
// dial scales, the legends and the switch but no knobs and no lit lamp.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/KnobPainter.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <cmath>

namespace vevArt
{
namespace
{
// Knobs, lamp and switch are placed as fractions of this face, but text sizes, screws and many
// motif details are in pixels, so a new size needs those adjusted too.
constexpr int pedalWidth = 420, pedalHeight = 640;
constexpr float pi = 3.14159265f;

enum class PedalFinish { powder, sparkle, hammertone };
// A plain chrome stomp cap, or one with a black rubber top as the boutique boxes have.
enum class Stomp { chrome, rubberTop };
// The tread also changes the layout in paintPedal: the name moves onto a badge and the subtitle is
// left out.
enum class Motif { none, pinstripe, arrow, tread, band, sun, bars, orbit };

// One row of the style table. X positions are fractions of the full face width and Y positions of
// its full height, measured from the image's corner and not from the painted top.
struct PedalStyle
{
    const char* fileName;
    const char* name;
    const char* subtitle;
    // Must be from 0 to 3. The first knobCount entries of knobX and legends are read and the rest
    // are filler.
    int knobCount;
    float knobX[3];
    float knobY, switchY, lampY;
    const char* legends[3];
    PedalFinish finish;
    juce::Colour body;
    juce::Colour ink;
    // Read by the motifs; none and tread ignore it.
    juce::Colour accent;
    Motif motif;
    float corner; // of the die-cast box: a squarer box or a rounder one
    Stomp stomp;
};

// Powder and sparkle use the same generator and differ in its last argument. The empty image at
// the end is reached just for a value outside the enum.
juce::Image finishTexture (const PedalStyle& s, int w, int h, uint32_t seed)
{
    switch (s.finish)
    {
        case PedalFinish::powder:     return makePowderCoat (w, h, s.body, seed, 0.0f);
        case PedalFinish::sparkle:    return makePowderCoat (w, h, s.body, seed, 3.0f);
        case PedalFinish::hammertone: return makeHammertone (w, h, s.body, seed);
    }
    return {};
}

// Gives the knob radius in face pixels, taking the knob's diameter as 0.88 of its box. Three knobs
// give 0.5 * 0.88 * 38 / 242 * 640 = 44.2, two give 51.2, and any other count uses the largest box
// and gives 55.9.
float knobRadiusFor (int count)
{
    // The editor's knob box is 38, 44 or 48 of the face's 242 pixels of height.
    const float box = count == 3 ? 38.0f : (count == 2 ? 44.0f : 48.0f);
    return 0.5f * 0.88f * box / 242.0f * (float) pedalHeight;
}

// Runs after the finish and before scales, text, jacks and switch, so those stay readable on top
// of it. Nothing clips the drawing here, so each motif has to keep its own shapes inside the
// painted top.
void paintMotif (juce::Graphics& g, const PedalStyle& s, R top, uint32_t seed)
{
    const float W = (float) pedalWidth, H = (float) pedalHeight;
    switch (s.motif)
    {
        case Motif::none: break;
        case Motif::pinstripe:
        {
            // Below the row of jacks.
            const R frame = top.reduced (14.0f).withTrimmedTop (34.0f);
            g.setColour (s.accent);
            g.drawRoundedRectangle (frame, 16.0f, 2.0f);
            // The inner line is inset by 6 pixels and has a smaller radius, which lets its corners
            // follow the outer ones.
            g.drawRoundedRectangle (frame.reduced (6.0f), 12.0f, 1.0f);
            break;
        }
        case Motif::arrow:
        {
            juce::Path arrow;
            const P c (W * 0.5f, H * 0.585f);
            // The line runs from 30 pixels below the centre to 30 above, so the arrow points up,
            // towards the knobs.
            arrow.addArrow ({ c + P (0.0f, 30.0f), c + P (0.0f, -30.0f) }, 12.0f, 40.0f, 28.0f);
            g.setColour (s.accent.withAlpha (0.9f));
            g.fillPath (arrow);
            break;
        }
        case Motif::tread:
        {
            // The tread's vertical middle is 0.4 + 0.235 / 2 = 0.5175 of the height, the same
            // fraction paintPedal uses for the name badge. Move the two together.
            const R tread (W * 0.12f, H * 0.4f, W * 0.76f, H * 0.235f);
            juce::Path plate;
            plate.addRoundedRectangle (tread, 14.0f);
            dropShadow (g, plate, juce::Colours::black.withAlpha (0.8f), 10, { 0, 5 });
            // The extra pixel makes up for truncating the size, so the texture reaches the right
            // and bottom edges. The shadow goes before it and the bevel after it, or the plate
            // would hide the bevel.
            fillTextured (g, plate, makeRubberTread ((int) tread.getWidth() + 1, (int) tread.getHeight() + 1,
                                                     juce::Colour (0xff2a2b2c), seed, 11.0f), tread.getTopLeft());
            bevel (g, plate, 2.0f, juce::Colours::white.withAlpha (0.25f), juce::Colours::black.withAlpha (0.8f));
            // The treadle rocks on an axle whose nuts show at both sides, on the box's side rails.
            for (float x : { tread.getX() - 14.0f, tread.getRight() + 14.0f })
            {
                // The axles stand 14 pixels outside the tread, at x = 36.4 and 383.6, which still
                // lies on the painted top that spans 14 to 406.
                const P axle (x, tread.getCentreY());
                g.setGradientFill (chromeGradient (R (12.0f, tread.getHeight() * 0.8f).withCentre (axle)));
                g.fillRoundedRectangle (R (12.0f, tread.getHeight() * 0.8f).withCentre (axle), 4.0f);
                drawScrew (g, axle, 9.0f, 0.4f, juce::Colour (0xffc9ced2));
            }
            break;
        }
        case Motif::band:
        {
            // Takes its sides from the painted top, so the stripe runs across without covering the
            // rim. It spans y = 256 to about 365, behind both the name at 275 and the subtitle at
            // 311.
            const R band (top.getX(), H * 0.4f, top.getWidth(), H * 0.17f);
            g.setColour (s.accent);
            g.fillRect (band);
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.drawLine (band.getX(), band.getY(), band.getRight(), band.getY(), 1.5f);
            g.drawLine (band.getX(), band.getBottom(), band.getRight(), band.getBottom(), 1.5f);
            break;
        }
        case Motif::sun:
        {
            const P c (W * 0.5f, H * 0.47f);
            for (int i = 0; i < 24; ++i)
            {
                // Rays are 15 degrees apart. Each is a thin triangle with its base 58 pixels from
                // the centre, 0.1 radians wide, and its tip at 118.
                const float a = (float) i * pi / 12.0f;
                juce::Path ray;
                ray.startNewSubPath (c + P (std::sin (a - 0.05f), -std::cos (a - 0.05f)) * 58.0f);
                ray.lineTo (c + P (std::sin (a), -std::cos (a)) * 118.0f);
                ray.lineTo (c + P (std::sin (a + 0.05f), -std::cos (a + 0.05f)) * 58.0f);
                ray.closeSubPath();
                g.setColour (s.accent.withAlpha (0.35f));
                g.fillPath (ray);
            }
            g.setColour (s.accent.withAlpha (0.5f));
            // The disc's radius of 52 leaves a 6 pixel gap before the rays begin.
            g.fillEllipse (R (104.0f, 104.0f).withCentre (c));
            break;
        }
        case Motif::bars:
        {
            for (int i = 0; i < 5; ++i)
            {
                // Each bar is a tenth of the face width shorter and 0.1 fainter than the one
                // above, from 268.8 pixels at alpha 0.75 down to 100.8 at 0.35. A step of 13
                // pixels leaves 6 between the 7 pixel bars.
                const float w = W * (0.64f - 0.1f * (float) i);
                g.setColour (s.accent.withAlpha (0.75f - 0.1f * (float) i));
                g.fillRoundedRectangle (R (w, 7.0f).withCentre ({ W * 0.5f, H * 0.52f + 13.0f * (float) i }), 3.5f);
            }
            break;
        }
        case Motif::orbit:
        {
            const P c (W * 0.5f, H * 0.568f);
            for (int i = 0; i < 3; ++i)
            {
                juce::Path ring;
                ring.addEllipse (R (190.0f, 40.0f).withCentre (c));
                g.setColour (s.accent.withAlpha (0.6f));
                // The same ellipse is drawn at -0.26, 0 and +0.26 radians about its centre,
                // roughly 15 degrees each way, so the three paths cross around the ball.
                g.strokePath (ring, juce::PathStrokeType (2.0f), juce::AffineTransform::rotation ((float) (i - 1) * 0.26f, c.x, c.y));
            }
            // Placing the gradient's centre up and to the left of the disc's centre makes the flat
            // disc look like a lit ball.
            g.setGradientFill (juce::ColourGradient (s.accent.brighter (0.6f), c.x - 12.0f, c.y - 12.0f, s.accent.darker (0.6f), c.x + 16.0f, c.y + 16.0f, true));
            g.fillEllipse (R (26.0f, 26.0f).withCentre (c));
            break;
        }
    }
}

// Builds the face from back to front: box, painted top, motif, knob surrounds, name, jacks, lamp
// socket, switch, screws and brand. All randomness comes from the file name, so a pedal looks the
// same on each run, and a renamed one gets a different grain and different screw angles.
juce::Image paintPedal (const PedalStyle& s)
{
    const uint32_t seed = seedFromText (s.fileName);
    const float W = (float) pedalWidth, H = (float) pedalHeight;
    juce::Image image (juce::Image::ARGB, pedalWidth, pedalHeight, true);
    juce::Graphics g (image);

    // Die-cast box: a darker chamfered rim around the painted top.
    const R outer (3.0f, 3.0f, W - 6.0f, H - 6.0f);
    juce::Path box;
    box.addRoundedRectangle (outer, s.corner);
    g.setGradientFill (juce::ColourGradient (s.body.brighter (0.25f), outer.getX(), outer.getY(),
                                             s.body.darker (1.3f), outer.getRight(), outer.getBottom(), false));
    g.fillPath (box);
    // An 11 pixel inset leaves the chamfered rim showing and puts the painted top at 14 to 406 by
    // 14 to 626. Jacks, screws and some motifs are placed from this rectangle.
    const R top = outer.reduced (11.0f);
    juce::Path topShape;
    // The inner corner is tighter than the box's because it lies further in, with a floor of 6. A
    // corner of 34 gives 26, while 12 would give 4 and is raised to 6.
    topShape.addRoundedRectangle (top, juce::jmax (6.0f, s.corner - 8.0f));
    // The texture has the size of the whole face and starts at the image's origin, so it covers
    // the top whatever the inset.
    fillTextured (g, topShape, finishTexture (s, (int) W, (int) H, seed), {});
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (topShape);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.18f), top.getX(), top.getY(),
                                    juce::Colours::black.withAlpha (0.22f), top.getRight(), top.getBottom(), false);
        // The clear middle stop leaves the finish at its true colour there; the light fades out
        // before it and the dark builds up after it.
        sheen.addColour (0.45, juce::Colours::transparentWhite);
        g.setGradientFill (sheen);
        g.fillRect (top);
    }
    bevel (g, topShape, 2.0f, juce::Colours::white.withAlpha (0.45f), juce::Colours::black.withAlpha (0.5f));
    bevel (g, box, 2.0f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.8f));

    // The offset seed keeps the motif's texture from repeating the noise pattern of the finish.
    paintMotif (g, s, top, seed + 7u);

    const float knobRadius = knobRadiusFor (s.knobCount);
    for (int k = 0; k < s.knobCount; ++k)
    {
        // Uses the style's fractions on the full face, matching where the editor lays its knobs;
        // applying them to the inset top would shift the scales away from the knobs.
        const P c (W * s.knobX[k], H * s.knobY);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.5f), c.x, c.y,
                                                 juce::Colours::transparentBlack, c.x + knobRadius + 8.0f, c.y, true));
        // The soft shadow extends 8 pixels past the knob and its disc is lowered by 4, so it shows
        // more below the knob than above.
        g.fillEllipse (R ((knobRadius + 8.0f) * 2.0f, (knobRadius + 8.0f) * 2.0f).withCentre (c + P (0.0f, 4.0f)));
        // The ticks start 4 pixels outside the knob radius, so the knob laid over the face leaves
        // them visible.
        drawDialScale (g, c, knobRadius + 4.0f, knobRadius + 11.0f, s.ink, 11, false);
        drawEngravedText (g, s.legends[k], font (Face::condensedBold, 17.0f),
                          R (140.0f, 20.0f).withCentre ({ c.x, c.y + knobRadius + 24.0f }), s.ink, juce::Justification::centred);
    }

    // Name plate area between the knobs and the lamp.
    const float nameY = s.motif == Motif::tread ? H * 0.29f : H * 0.43f;
    // Other pedals print the name directly on the finish at 0.43 of the height, with the subtitle
    // 36 pixels below.
    if (s.motif != Motif::tread)
    {
        drawEngravedText (g, s.name, font (Face::sansBold, 38.0f), R (W - 60.0f, 46.0f).withCentre ({ W * 0.5f, nameY }),
                          s.ink, juce::Justification::centred, 1.5f);
        drawEngravedText (g, s.subtitle, font (Face::condensedBold, 16.0f), R (W - 80.0f, 20.0f).withCentre ({ W * 0.5f, nameY + 36.0f }),
                          s.ink.withAlpha (0.8f), juce::Justification::centred);
    }
    else
    {
        // Treadle pedals carry their name on a chrome badge in the middle of the tread.
        const R badge = R (W * 0.56f, 40.0f).withCentre ({ W * 0.5f, H * 0.5175f });
        juce::Path badgeShape;
        badgeShape.addRoundedRectangle (badge, 8.0f);
        // The shadow has to go down before the chrome fill, which covers its inner part and leaves
        // the soft edge around the badge.
        dropShadow (g, badgeShape, juce::Colours::black.withAlpha (0.7f), 6, { 0, 3 });
        g.setGradientFill (chromeGradient (badge));
        g.fillPath (badgeShape);
        drawEngravedText (g, s.name, font (Face::sansBold, 26.0f), badge, juce::Colour (0xff16191b), juce::Justification::centred, 1.0f);
    }

    // Top-mounted jacks with their legends beside them: output on the left, the 9 V supply in
    // the middle, input on the right, as the player looks down on the board.
    const auto jackFont = font (Face::condensedBold, 13.0f);
    const float jackY = top.getY() + 24.0f;
    // The legend of the right-hand jack goes on its left side, towards the middle of the face,
    // which keeps it clear of the corner screw. IN sits at x = 336 with its text box from 274 to
    // 318; the screw is at 384.
    const struct { float x; const char* legend; bool legendLeft; } jacks[] { { 0.2f, "OUT", false }, { 0.5f, "9V", false },
                                                                             { 0.8f, "IN", true } };
    for (const auto& jack : jacks)
    {
        const P c (W * jack.x, jackY);
        // The exact comparison works because jack.x holds the same literal; it gives the middle
        // supply jack a smaller radius.
        drawJack (g, c, jack.x == 0.5f ? 8.0f : 10.0f);
        const R legend = jack.legendLeft ? R (c.x - 62.0f, c.y - 8.0f, 44.0f, 16.0f) : R (c.x + 16.0f, c.y - 8.0f, 44.0f, 16.0f);
        drawEngravedText (g, jack.legend, jackFont, legend, s.ink.withAlpha (0.8f),
                          jack.legendLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
    }

    // Lamp socket: a recessed ring the editor's lamp sits in, and a small legend beside it.
    {
        // Three stacked discs form the socket. The 30 pixel dark disc over the 36 pixel chrome one
        // leaves a ring 3 pixels wide, and the shadow disc beneath is shifted down slightly.
        const P c (W * 0.5f, H * s.lampY);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (R (40.0f, 40.0f).withCentre (c + P (0.0f, 1.5f)));
        g.setGradientFill (chromeGradient (R (36.0f, 36.0f).withCentre (c)));
        g.fillEllipse (R (36.0f, 36.0f).withCentre (c));
        g.setColour (juce::Colour (0xff101213));
        g.fillEllipse (R (30.0f, 30.0f).withCentre (c));
    }
    // The text box starts 60 - 35 = 25 pixels right of the lamp's centre, which clears the chrome
    // ring's radius of 18.
    drawEngravedText (g, "CHECK", font (Face::condensedBold, 12.0f), R (70.0f, 14.0f).withCentre ({ W * 0.5f + 60.0f, H * s.lampY }),
                      s.ink.withAlpha (0.75f), juce::Justification::centredLeft);

    drawStompSwitch (g, { W * 0.5f, H * s.switchY }, 38.0f);
    if (s.stomp == Stomp::rubberTop)
    {
        // The pad is centred 4.56 pixels above the switch position. The factor 38 repeats the
        // radius passed to drawStompSwitch, so change both together.
        const P c (W * 0.5f, H * s.switchY - 38.0f * 0.12f);
        const R pad = R (38.0f, 38.0f).withCentre (c);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3c3e), pad.getX(), pad.getY(), juce::Colour (0xff0d0e0f),
                                                 pad.getRight(), pad.getBottom(), false));
        g.fillEllipse (pad);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        // Three grooves at radii 14.5, 10 and 5.5, inside the pad's radius of 19.
        for (int ring = 1; ring <= 3; ++ring)
            g.drawEllipse (pad.reduced (4.5f * (float) ring), 1.0f);
    }

    // Bottom plate screws.
    for (auto corner : { P (top.getX() + 22.0f, top.getY() + 22.0f), P (top.getRight() - 22.0f, top.getY() + 22.0f),
                         P (top.getX() + 22.0f, top.getBottom() - 22.0f), P (top.getRight() - 22.0f, top.getBottom() - 22.0f) })
        drawScrew (g, corner, 7.0f, latticeValue ((int) corner.x, (int) corner.y, seed) * 3.0f, juce::Colour (0xffa9aeb2));

    // Brand on the toe.
    drawEngravedText (g, "VEVUDURUR", font (Face::condensedBold, 14.0f), R (W - 80.0f, 16.0f).withCentre ({ W * 0.5f, H - 44.0f }),
                      s.ink.withAlpha (0.7f), juce::Justification::centred);
    return image;
}

// These have to stay above pedalStyles, whose rows copy them; objects in one file are initialised
// in the order they are defined.
const juce::Colour darkInk (0xff15191c), lightInk (0xfff2efe6);

// Rows are filled by position, so a new field in PedalStyle must be added at the same place in
// each row. Pedals with fewer than three knobs fill the unused slots with 0.5 and an empty legend.
// The callbacks below refer to these rows, so the table must last for the whole run.
const PedalStyle pedalStyles[] = {
    { "pedal-v1.png", "STOMPBOX", "OVERDRIVE", 3, { 0.225f, 0.5f, 0.776f }, 0.208f, 0.77f, 0.66f, { "DRIVE", "TONE", "LEVEL" },
      PedalFinish::hammertone, juce::Colour (0xff6f767b), lightInk, juce::Colour (0xffc9ced1), Motif::none, 24.0f, Stomp::chrome },
    { "pedal-gold-v3.png", "GOLD GRIT +", "DISTORTION", 2, { 0.293f, 0.71f, 0.5f }, 0.208f, 0.808f, 0.679f, { "OUTPUT", "DISTORTION", "" },
      PedalFinish::sparkle, juce::Colour (0xffc9a13f), darkInk, juce::Colour (0xff3a2a0c), Motif::pinstripe, 16.0f, Stomp::rubberTop },
    { "pedal-boost-v3.png", "LIFT BOOST", "CLEAN BOOST", 2, { 0.293f, 0.706f, 0.5f }, 0.183f, 0.808f, 0.687f, { "BOOST", "TIGHT", "" },
      PedalFinish::powder, juce::Colour (0xffe8e4da), darkInk, juce::Colour (0xffd23b2e), Motif::arrow, 12.0f, Stomp::chrome },
    { "pedal-wah-v3.png", "SWEEP WAH", "", 1, { 0.5f, 0.5f, 0.5f }, 0.234f, 0.808f, 0.688f, { "POSITION", "", "" },
      PedalFinish::hammertone, juce::Colour (0xff303335), lightInk, juce::Colour (0xffc9ced1), Motif::tread, 34.0f, Stomp::chrome },
    { "pedal-green9-v3.png", "GREEN TRAIL 9", "OVERDRIVE", 3, { 0.225f, 0.5f, 0.776f }, 0.236f, 0.797f, 0.675f, { "DRIVE", "TONE", "LEVEL" },
      PedalFinish::powder, juce::Colour (0xff4f9a4a), lightInk, juce::Colour (0xff2f6a2d), Motif::band, 40.0f, Stomp::chrome },
    { "pedal-sun1-v3.png", "SUN DRIVE 1", "OVERDRIVE", 3, { 0.225f, 0.5f, 0.776f }, 0.208f, 0.77f, 0.66f, { "DRIVE", "TONE", "LEVEL" },
      PedalFinish::sparkle, juce::Colour (0xffe58a1f), darkInk, juce::Colour (0xfffff0b0), Motif::sun, 20.0f, Stomp::rubberTop },
    { "pedal-compressor-v3.png", "SOFT SQUEEZE", "COMPRESSOR", 3, { 0.218f, 0.5f, 0.786f }, 0.213f, 0.791f, 0.67f, { "COMP", "ATTACK", "LEVEL" },
      PedalFinish::powder, juce::Colour (0xff2f5e9e), lightInk, juce::Colour (0xff9cc4f0), Motif::bars, 28.0f, Stomp::chrome },
    { "pedal-octave-v3.png", "ORBIT OCTAVE", "OCTAVE", 3, { 0.225f, 0.5f, 0.776f }, 0.261f, 0.793f, 0.671f, { "OCT UP", "OCT DOWN", "DRY" },
      PedalFinish::sparkle, juce::Colour (0xff5b3f8c), lightInk, juce::Colour (0xffd9c9ff), Motif::orbit, 30.0f, Stomp::rubberTop },
};

// The skirt ring colour is left at its default because a knurled body does not use it. A body
// fraction of 0.94 leaves a narrower shadow margin than the default: at 256 pixels the body radius
// is 120.3 and the cap radius 69.8.
const KnobStyle pedalKnobCap { KnobBody::knurled, juce::Colour (0xff1a1b1c), KnobCap::spunMetal, juce::Colour (0xffd5d9dc), 0.58f,
                               juce::Colour (0xfff4f4ef), {}, 0.94f };
} // namespace

// Registers callbacks and paints nothing itself. Each one refers to its row in the static table,
// so no copy of the style is needed.
void addPedals (ArtworkList& list)
{
    for (auto& style : pedalStyles)
        list.push_back ({ style.fileName, [&style] { return encodePng (paintPedal (style), false); } });
    // The seed text is a fixed string, not the file name, so changing the version in the name
    // leaves the cap's metal grain as it was.
    list.push_back ({ "pedal-knob-cap-v1.png", [] { return encodePng (paintKnob (pedalKnobCap, 256, seedFromText ("pedal-knob-cap")), false); } });
}
} // namespace vevArt
