// Studio microphones standing upright, capsule at the top, on a transparent ground
// (aspect 0.63). The microphone pad draws them about 48 x 76 pixels, so the shapes
// carry the recognition: head form, grille, body taper and finish.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <cmath>

namespace vevArt
{
namespace
{
// The painters below use absolute pixel positions on this canvas, measured sideways from cx.
// Changing the size does not scale the shapes.
constexpr int micWidth = 320, micHeight = 508;
constexpr float cx = micWidth * 0.5f;

// Makes a square weave of wires, one in each direction per pitch pixels, with slight per-pixel
// grain from the seed.
juce::Image meshTexture (int w, int h, juce::Colour wire, float pitch, uint32_t seed)
{
    return makeTexture (w, h, [&] (int x, int y)
    {
        // u and v are the position inside one mesh cell, from 0 up to 1, and the wire runs along
        // the middle at 0.5.
        const float u = std::fmod ((float) x / pitch, 1.0f), v = std::fmod ((float) y / pitch, 1.0f);
        // A bell curve rounds the wire: it is 1 at the centre and about 0.006 at the cell's edge,
        // where the hole is.
        const float wireU = std::exp (-std::pow ((u - 0.5f) / 0.22f, 2.0f));
        const float wireV = std::exp (-std::pow ((v - 0.5f) / 0.22f, 2.0f));
        // Taking the larger of the two wires instead of their sum keeps crossings no brighter than
        // single wires. Holes rest near the 0.3 floor, and the grain varies the wires by 10
        // percent either way, so k peaks just under 1.07.
        const float k = 0.3f + 0.7f * std::max (wireU, wireV) * (0.9f + 0.2f * latticeValue (x, y, seed));
        return shade (wire, k);
    });
}

// Horizontal cylinder shading over a shape: dark rims, a highlight left of centre.
void cylinderShade (juce::Graphics& g, const juce::Path& shape, float strength = 1.0f)
{
    const auto b = shape.getBounds();
    juce::ColourGradient grad (juce::Colours::black.withAlpha (0.8f * strength), b.getX(), 0.0f,
                               juce::Colours::black.withAlpha (0.85f * strength), b.getRight(), 0.0f, false);
    grad.addColour (0.12, juce::Colours::black.withAlpha (0.2f * strength));
    grad.addColour (0.27, juce::Colours::white.withAlpha (0.7f * strength));
    grad.addColour (0.36, juce::Colours::white.withAlpha (0.15f * strength));
    grad.addColour (0.6, juce::Colours::black.withAlpha (0.15f * strength));
    grad.addColour (0.82, juce::Colours::white.withAlpha (0.18f * strength));
    grad.addColour (0.93, juce::Colours::black.withAlpha (0.5f * strength));
    // The fill covers the whole bounding box and the clip cuts it to the shape. The saved state
    // restores the caller's clip on return.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.setGradientFill (grad);
    g.fillRect (b);
}

// Lays down flat colour, then shading, then an outline. The outline is centred on the edge, so it
// reaches 0.75 pixels outside the shape; overlapping parts get a dark seam from it.
void metalPart (juce::Graphics& g, const juce::Path& shape, juce::Colour metal)
{
    g.setColour (metal);
    g.fillPath (shape);
    cylinderShade (g, shape);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));
}

// Lays the weave first, then the translucent shading and glint that make it look round, and last
// the outline, which covers the clipped edge of the texture.
void meshPart (juce::Graphics& g, const juce::Path& shape, juce::Colour wire, float pitch, uint32_t seed)
{
    // Rounding the bounds outwards gives the texture a whole-pixel origin, so the weave is not
    // blurred by a fractional offset. The extra pixel in each direction leaves a margin at the far
    // edges.
    const auto b = shape.getBounds().getSmallestIntegerContainer();
    fillTextured (g, shape, meshTexture (b.getWidth() + 1, b.getHeight() + 1, wire, pitch, seed), b.getTopLeft().toFloat());
    cylinderShade (g, shape, 0.9f);
    {
        // Specular glint on the rounded top of the basket.
        const auto fb = shape.getBounds();
        // The glint sits 18 percent down but at most 40 pixels, which keeps it on the top curve of
        // tall grilles. A 154 pixel head puts it 27.7 pixels down; a 286 pixel window would give
        // 51.5 and is held at 40.
        const P glint (fb.getX() + fb.getWidth() * 0.3f, fb.getY() + std::min (fb.getHeight() * 0.18f, 40.0f));
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), glint.x, glint.y,
                                                 juce::Colours::transparentWhite, glint.x + fb.getWidth() * 0.35f, glint.y, true));
        g.fillRect (fb);
    }
    {
        // A rounded grille also darkens towards its top and bottom.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        const auto fb = shape.getBounds();
        juce::ColourGradient v (juce::Colours::black.withAlpha (0.35f), 0.0f, fb.getY(), juce::Colours::transparentBlack, 0.0f, fb.getY() + fb.getHeight() * 0.3f, false);
        g.setGradientFill (v);
        g.fillRect (fb);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (shape, juce::PathStrokeType (1.5f));
}

juce::Path roundedBox (float x, float y, float w, float h, float r)
{
    juce::Path p;
    p.addRoundedRectangle (x, y, w, h, r);
    return p;
}

// Builds a four-sided body centred on cx, with separate widths at top and bottom. The corners are
// rounded at the end, on the finished outline, so that the sloping sides meet the curves smoothly.
juce::Path taper (float top, float bottom, float topWidth, float bottomWidth, float corner)
{
    juce::Path p;
    p.startNewSubPath (cx - topWidth * 0.5f, top);
    p.lineTo (cx + topWidth * 0.5f, top);
    p.lineTo (cx + bottomWidth * 0.5f, bottom);
    p.lineTo (cx - bottomWidth * 0.5f, bottom);
    p.closeSubPath();
    return p.createPathWithRoundedCorners (corner);
}

// y is the top edge of the band, not its middle. Painters draw rings after the parts they join, so
// that the band hides the seam.
void ring (juce::Graphics& g, float y, float w, float h, juce::Colour metal)
{
    metalPart (g, roundedBox (cx - w * 0.5f, y, w, h, 2.0f), metal);
}

// A 26 pixel metal end with three grooves, at 6, 13 and 20 pixels below y.
void xlrEnd (juce::Graphics& g, float y, float w)
{
    ring (g, y, w, 26.0f, juce::Colour (0xffb9bdc0));
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    for (int k = 0; k < 3; ++k)
        g.drawLine (cx - w * 0.5f, y + 6.0f + 7.0f * (float) k, cx + w * 0.5f, y + 6.0f + 7.0f * (float) k, 1.0f);
}

void slots (juce::Graphics& g, R area, int count, bool vertical)
{
    for (int k = 0; k < count; ++k)
    {
        R slot = vertical ? R (area.getX() + area.getWidth() * ((float) k + 0.2f) / (float) count, area.getY(),
                               area.getWidth() * 0.6f / (float) count, area.getHeight())
                          : R (area.getX(), area.getY() + area.getHeight() * ((float) k + 0.2f) / (float) count,
                               area.getWidth(), area.getHeight() * 0.6f / (float) count);
        g.setColour (juce::Colour (0xff060707));
        // A radius of half the shorter side gives fully round ends in both orientations.
        g.fillRoundedRectangle (slot, std::min (slot.getWidth(), slot.getHeight()) * 0.5f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        // The faint outline lies one pixel lower, so it shows as a lit lower lip and makes the
        // slot look cut in.
        g.drawRoundedRectangle (slot.translated (0.0f, 1.0f), std::min (slot.getWidth(), slot.getHeight()) * 0.5f, 1.0f);
    }
}

using MicPainter = void (*) (juce::Graphics&, uint32_t);

void paint57 (juce::Graphics& g, uint32_t seed)
{
    // Slim charcoal body tapering to the connector; a silver grille basket with a domed end
    // and a bright ring where it screws onto the body.
    metalPart (g, taper (176.0f, 470.0f, 80.0f, 58.0f, 6.0f), juce::Colour (0xff4a4f53));
    // The connector starts 8 pixels above the body's end at 470 and has the same width as the body
    // there, so it covers the joint.
    xlrEnd (g, 462.0f, 58.0f);
    juce::Path head;
    head.startNewSubPath (cx - 46.0f, 184.0f);
    head.lineTo (cx - 46.0f, 96.0f);
    // Two mirrored curves rise from the straight sides at y = 96 to meet at the top, y = 30. Both
    // have level control points there, so the dome has no peak.
    head.cubicTo (cx - 46.0f, 46.0f, cx - 30.0f, 30.0f, cx, 30.0f);
    head.cubicTo (cx + 30.0f, 30.0f, cx + 46.0f, 46.0f, cx + 46.0f, 96.0f);
    head.lineTo (cx + 46.0f, 184.0f);
    head.closeSubPath();
    meshPart (g, head, juce::Colour (0xffc3c8cb), 4.0f, seed);
    ring (g, 116.0f, 93.0f, 5.0f, juce::Colour (0xffd4d8db));
    // This ring spans 174 to 190 and hides where the head, ending at 184, overlaps the body,
    // starting at 176.
    ring (g, 174.0f, 96.0f, 16.0f, juce::Colour (0xffc0c5c8));
}

// The neck goes down first and the body, which reaches 310, covers its top at 300. The mesh face
// is set inside the body so that a solid frame remains around it, and the slots come last because
// they cut across the mesh.
void paint409 (juce::Graphics& g, uint32_t seed)
{
    metalPart (g, taper (300.0f, 470.0f, 70.0f, 56.0f, 6.0f), juce::Colour (0xff2f3133));
    xlrEnd (g, 462.0f, 56.0f);
    juce::Path body = roundedBox (cx - 92.0f, 40.0f, 184.0f, 270.0f, 70.0f);
    metalPart (g, body, juce::Colour (0xff2a2c2e));
    juce::Path face = roundedBox (cx - 74.0f, 58.0f, 148.0f, 230.0f, 56.0f);
    meshPart (g, face, juce::Colour (0xff6c7175), 4.5f, seed);
    slots (g, R (cx - 50.0f, 90.0f, 100.0f, 170.0f), 9, false);
}

// Has no mesh and so needs no seed; the unnamed parameter keeps the signature that MicPainter
// requires.
void paint421 (juce::Graphics& g, uint32_t)
{
    metalPart (g, taper (40.0f, 450.0f, 108.0f, 76.0f, 14.0f), juce::Colour (0xff45484b));
    xlrEnd (g, 444.0f, 76.0f);
    slots (g, R (cx - 38.0f, 64.0f, 76.0f, 190.0f), 6, true);
    // The body has narrowed to about 90.7 pixels at this height, so a 100 pixel ring stands out by
    // nearly 5 on each side. A change to the taper calls for new ring widths.
    ring (g, 262.0f, 100.0f, 10.0f, juce::Colour (0xff7b8084));
    // Bass-roll-off collar.
    ring (g, 382.0f, 84.0f, 20.0f, juce::Colour (0xff575b5e));
}

// The head ends at 160 and the body begins at 150. The first ring fills exactly that overlap and
// is 2 pixels wider than both.
void paint184 (juce::Graphics& g, uint32_t seed)
{
    metalPart (g, roundedBox (cx - 30.0f, 150.0f, 60.0f, 330.0f, 8.0f), juce::Colour (0xffc6cacd));
    juce::Path head = roundedBox (cx - 30.0f, 64.0f, 60.0f, 96.0f, 12.0f);
    meshPart (g, head, juce::Colour (0xffd5d9dc), 3.5f, seed);
    ring (g, 150.0f, 62.0f, 10.0f, juce::Colour (0xffd9dde0));
    ring (g, 470.0f, 54.0f, 14.0f, juce::Colour (0xffa9adb0));
}

// The frame, ending at 244, covers the top of the body at 232, and the ring from 240 hides the
// frame's lower edge. The head leaves a frame 10 pixels wide at the sides and 8 at top and bottom.
void paint414 (juce::Graphics& g, uint32_t seed)
{
    metalPart (g, taper (232.0f, 476.0f, 116.0f, 100.0f, 10.0f), juce::Colour (0xff404346));
    juce::Path frame = roundedBox (cx - 84.0f, 30.0f, 168.0f, 214.0f, 28.0f);
    metalPart (g, frame, juce::Colour (0xff3a3c3e));
    juce::Path head = roundedBox (cx - 74.0f, 38.0f, 148.0f, 198.0f, 22.0f);
    meshPart (g, head, juce::Colour (0xffe0cc8a), 4.0f, seed);
    ring (g, 240.0f, 120.0f, 12.0f, juce::Colour (0xff8c9094));
    // Pattern switch and pad on the body.
    g.setColour (juce::Colour (0xff0c0c0c));
    g.fillRoundedRectangle (R (cx - 22.0f, 300.0f, 44.0f, 12.0f), 5.0f);
    g.setColour (juce::Colour (0xffd0d4d6));
    // The light dot is centred in the slot's height, since 300 + 12 / 2 = 306, and sits left of
    // its middle like a slider at one position.
    g.fillEllipse (R (10.0f, 10.0f).withCentre ({ cx - 10.0f, 306.0f }));
}

// Body and head share a width of 46 pixels and overlap from 150 to 158; the slightly wider ring is
// drawn last, across the start of that overlap.
void paint4006 (juce::Graphics& g, uint32_t seed)
{
    metalPart (g, roundedBox (cx - 23.0f, 150.0f, 46.0f, 330.0f, 6.0f), juce::Colour (0xffb5b9bc));
    juce::Path head = roundedBox (cx - 23.0f, 100.0f, 46.0f, 58.0f, 20.0f);
    meshPart (g, head, juce::Colour (0xffcdd1d4), 3.0f, seed);
    ring (g, 146.0f, 48.0f, 8.0f, juce::Colour (0xff8f9396));
}

void paint67 (juce::Graphics& g, uint32_t seed)
{
    juce::Path bottle;
    bottle.startNewSubPath (cx - 50.0f, 250.0f);
    bottle.quadraticTo (cx - 66.0f, 290.0f, cx - 66.0f, 330.0f);
    bottle.lineTo (cx - 62.0f, 476.0f);
    bottle.lineTo (cx + 62.0f, 476.0f);
    bottle.lineTo (cx + 66.0f, 330.0f);
    bottle.quadraticTo (cx + 66.0f, 290.0f, cx + 50.0f, 250.0f);
    bottle.closeSubPath();
    metalPart (g, bottle, juce::Colour (0xffb8bbb4));
    juce::Path head;
    // The corner radius is half the width, which makes both ends of the head semicircles.
    head.addRoundedRectangle (cx - 74.0f, 26.0f, 148.0f, 236.0f, 74.0f);
    meshPart (g, head, juce::Colour (0xffc5c8c1), 4.0f, seed);
    // Horizontal bars across the capsule basket.
    for (float y : { 96.0f, 146.0f, 196.0f })
        ring (g, y, 146.0f - std::abs (y - 146.0f) * 0.15f, 6.0f, juce::Colour (0xffd0d3cc));
    // Covers the joint between the bottle's top at 250 and the head's lower end at 262.
    ring (g, 254.0f, 112.0f, 12.0f, juce::Colour (0xffcfd2ca));
    g.setColour (juce::Colour (0xff1c1c1c));
    g.fillEllipse (R (18.0f, 18.0f).withCentre ({ cx, 320.0f }));
    g.setColour (juce::Colour (0xffd8c47c));
    g.fillEllipse (R (10.0f, 10.0f).withCentre ({ cx, 320.0f }));
}

void paint121 (juce::Graphics& g, uint32_t seed)
{
    // Satin-nickel slab with a long window of dark mesh over the ribbon and a short neck.
    metalPart (g, taper (420.0f, 480.0f, 60.0f, 54.0f, 5.0f), juce::Colour (0xffb4b8bb));
    juce::Path body = roundedBox (cx - 66.0f, 34.0f, 132.0f, 396.0f, 30.0f);
    metalPart (g, body, juce::Colour (0xffd6dadc));
    juce::Path window = roundedBox (cx - 50.0f, 54.0f, 100.0f, 286.0f, 22.0f);
    meshPart (g, window, juce::Colour (0xff3c4043), 3.6f, seed);
    // The ribbon itself shows as a thin bright strip behind the mesh.
    g.setColour (juce::Colour (0x55e8dcc0));
    // Alpha 0x55 is one third, so the mesh still shows through although the strip is painted over
    // it. The strip must follow meshPart, whose texture would otherwise cover it.
    g.fillRoundedRectangle (R (cx - 3.0f, 74.0f, 6.0f, 246.0f), 3.0f);
    ring (g, 362.0f, 132.0f, 8.0f, juce::Colour (0xff9a9ea2));
}

// The head overlaps the body from 220 to 232, and the last ring closes that joint. The three bars
// match the head's 76 pixel width, so they meet its outline on both sides.
void paint160 (juce::Graphics& g, uint32_t seed)
{
    metalPart (g, roundedBox (cx - 36.0f, 220.0f, 72.0f, 250.0f, 8.0f), juce::Colour (0xffbfc3c6));
    xlrEnd (g, 458.0f, 66.0f);
    juce::Path head = roundedBox (cx - 38.0f, 36.0f, 76.0f, 196.0f, 36.0f);
    meshPart (g, head, juce::Colour (0xff4c5054), 3.6f, seed);
    for (float y : { 84.0f, 136.0f, 188.0f })
        ring (g, y, 76.0f, 6.0f, juce::Colour (0xff1c1d1e));
    ring (g, 222.0f, 78.0f, 10.0f, juce::Colour (0xff1c1d1e));
}

// Draws the microphone alone on a transparent image first, because both shadows are made from its
// alpha. The result is then assembled in a second image, with the microphone on top.
juce::Image paintMicrophone (MicPainter painter, uint32_t seed)
{
    juce::Image drawn (juce::Image::ARGB, micWidth, micHeight, true);
    {
        // The inner scope ends this graphics context before the image is read below, so that its
        // drawing is complete.
        juce::Graphics g (drawn);
        painter (g, seed);
    }
    // Soft contact shadow behind the silhouette, and a faint light rim around it so that a
    // dark microphone still reads in front of a dark grille at the pad's small size.
    juce::Image image (juce::Image::ARGB, micWidth, micHeight, true);
    juce::Graphics g (image);
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 8, { 3, 4 }).drawForImage (g, drawn);
    // With no offset, the white glow spreads evenly on all sides. It follows the dark shadow so
    // that the rim stays visible over it.
    juce::DropShadow (juce::Colours::white.withAlpha (0.5f), 7, {}).drawForImage (g, drawn);
    g.drawImageAt (drawn, 0, 0);
    return image;
}

struct MicEntry
{
    // Serves as both the output name and the text the seed comes from, so renaming an entry also
    // changes its mesh grain.
    const char* fileName;
    MicPainter painter;
};

// The table lives as long as the program, which the callbacks registered below rely on. Order does
// not affect how a microphone looks, since each seed depends on its own name.
const MicEntry microphones[] = {
    { "mic-57-v1.png", paint57 },   { "mic-409-v1.png", paint409 },   { "mic-421-v1.png", paint421 },
    { "mic-184-v1.png", paint184 }, { "mic-414-v1.png", paint414 },   { "mic-4006-v1.png", paint4006 },
    { "mic-67-v1.png", paint67 },   { "mic-121-v1.png", paint121 },   { "mic-160-v1.png", paint160 },
};
} // namespace

// Adds one entry per microphone and paints nothing yet; the work happens when an entry's callback
// runs. Each callback holds a reference to its table row, which remains valid after this function
// returns.
void addMicrophones (ArtworkList& list)
{
    for (auto& mic : microphones)
        list.push_back ({ mic.fileName, [&mic] { return encodePng (paintMicrophone (mic.painter, seedFromText (mic.fileName)), false); } });
}
} // namespace vevArt
