// Application icon, product logo and the artist pictures of the song library.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <cmath>

namespace vevArt
{
namespace
{
// Supplies the application icon, the logo and the artist pictures as deferred render functions.
// The icon is painted in layers around a waveform mark, the logo is fixed SVG text, and the artist
// pictures share one painter whose variation comes from a seed taken from the file name. The icon
// and logo repeat the same pale and mid green, so a colour change in one has to be made in the
// other to keep them matched.
constexpr float pi = 3.14159265f;

// The mark: a stylised "V" drawn as a guitar-string waveform rising out of a ring.
juce::Path vevMark (R box)
{
    juce::Path wave;
    // 120 steps give 121 points, since both ends are included.
    const int steps = 120;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const float x = box.getX() + box.getWidth() * t;
        // Rises from 0 at the left end to 1 in the middle and back to 0. As y grows downwards, the
        // middle becomes the foot of the V.
        const float envelope = 1.0f - std::abs (2.0f * t - 1.0f);
        // The ends sit at 18 % of the height and the foot at 82 %. The ripple is scaled by the
        // inverse envelope, so it fades out towards the foot: at t = 0.25 the base is 0.5 and the
        // ripple adds about 0.018 of the height.
        const float y = box.getY() + box.getHeight() * (0.18f + 0.64f * envelope)
                      + std::sin (t * pi * 9.0f) * box.getHeight() * 0.05f * (1.0f - envelope);
        if (i == 0) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
    }
    juce::Path stroked;
    // Converts the line to a closed outline, so callers can fill it with a gradient and cast a
    // shadow from it like any other shape.
    juce::PathStrokeType (box.getWidth() * 0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, wave);
    return stroked;
}

juce::Image paintIcon()
{
    const int size = 512;
    // The image starts fully transparent, and the area around the tile keeps its alpha in the PNG.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const R all (0.0f, 0.0f, (float) size, (float) size);
    juce::Path tile;
    tile.addRoundedRectangle (all.reduced (16.0f), 96.0f);
    dropShadow (g, tile, juce::Colours::black.withAlpha (0.5f), 14, { 0, 6 });
    fillTextured (g, tile, makeBrushedMetal (size, size, juce::Colour (0xff222d25), seedFromText ("icon")), {});
    {
        // The clip holds the sheen inside the rounded corners and ends with this block, so the
        // bevel is drawn unclipped.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (tile);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x40b6e8cf), 0.0f, 0.0f, juce::Colour (0x60000000), 0.0f, (float) size, false));
        g.fillRect (all);
    }
    bevel (g, tile, 4.0f, juce::Colours::white.withAlpha (0.35f), juce::Colours::black.withAlpha (0.7f));
    const R ringBox = all.reduced (88.0f);
    g.setColour (juce::Colour (0xffb6e8cf).withAlpha (0.35f));
    g.drawEllipse (ringBox, 10.0f);
    // The ring box is 336 pixels square, which leaves the mark 224 by 196 and a stroke about 19
    // pixels wide, clear of the ring.
    const auto mark = vevMark (ringBox.reduced (56.0f, 70.0f));
    dropShadow (g, mark, juce::Colours::black.withAlpha (0.7f), 10, { 0, 5 });
    // The gradient spans the ring rather than the mark, so the mark shows only the middle part of
    // the colour range.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9fff4), 0.0f, ringBox.getY(), juce::Colour (0xff6fbf9c), 0.0f, ringBox.getBottom(), false));
    g.fillPath (mark);
    return image;
}

juce::MemoryBlock logoSvg()
{
    const juce::String svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"160\" viewBox=\"0 0 640 160\">\n"
        "  <title>Vevudurur</title>\n"
        "  <defs>\n"
        "    <linearGradient id=\"metal\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"#e9fff4\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#6fbf9c\"/>\n"
        "    </linearGradient>\n"
        "  </defs>\n"
        "  <rect x=\"4\" y=\"4\" width=\"632\" height=\"152\" rx=\"28\" fill=\"#171e19\" stroke=\"#38443a\" stroke-width=\"4\"/>\n"
        "  <circle cx=\"84\" cy=\"80\" r=\"52\" fill=\"none\" stroke=\"#b6e8cf\" stroke-opacity=\"0.4\" stroke-width=\"5\"/>\n"
        "  <path d=\"M50 52 Q62 58 68 70 L84 112 L100 70 Q106 58 118 52\" fill=\"none\" stroke=\"url(#metal)\" "
        "stroke-width=\"10\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
        "  <text x=\"160\" y=\"102\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-weight=\"bold\" font-size=\"64\" "
        "letter-spacing=\"4\" fill=\"url(#metal)\">VEVUDURUR</text>\n"
        "</svg>\n";
    // The block copies the bytes, so the local string may go away. The length leaves out the
    // terminating null, which does not belong in the file.
    return { svg.toRawUTF8(), svg.getNumBytesAsUTF8() };
}

// A small abstract portrait: a lit head-and-shoulders shape over a gradient stage,
// different colours and light per artist.
juce::Image paintArtist (uint32_t seed)
{
    const int size = 320;
    // All variation comes from this one generator, so adding, removing or reordering a draw
    // changes everything drawn after it.
    Rng rng (seed);
    juce::Image image (juce::Image::RGB, size, size, true);
    juce::Graphics g (image);
    const float S = (float) size;
    const float hue = rng.uniform();
    const juce::Colour backA = juce::Colour::fromHSV (hue, 0.55f, 0.55f, 1.0f);
    // Hue is circular, so sums are wrapped: 0.8 + 0.35 = 1.15 becomes 0.15.
    const juce::Colour backB = juce::Colour::fromHSV (std::fmod (hue + 0.35f, 1.0f), 0.6f, 0.18f, 1.0f);
    g.setGradientFill (juce::ColourGradient (backA, rng.range (0.0f, S), 0.0f, backB, rng.range (0.0f, S), S, false));
    g.fillAll();
    for (int i = 0; i < 7; ++i)
    {
        const float r = rng.range (20.0f, 90.0f);
        // The added 1 keeps the value positive, because fmod keeps the sign of its first argument:
        // 0.05 - 0.1 would stay at -0.05, but with the 1 it wraps to 0.95.
        g.setColour (juce::Colour::fromHSV (std::fmod (hue + rng.range (-0.1f, 0.1f) + 1.0f, 1.0f), 0.4f, 0.9f, rng.range (0.05f, 0.18f)));
        g.fillEllipse (R (2.0f * r, 2.0f * r).withCentre ({ rng.range (0.0f, S), rng.range (0.0f, S * 0.7f) }));
    }
    // Half a turn away from the background hue and very dark, so the figure stands out as a
    // silhouette.
    const juce::Colour figure = juce::Colour::fromHSV (std::fmod (hue + 0.5f, 1.0f), 0.25f, 0.12f, 1.0f);
    const juce::Colour rim = juce::Colour::fromHSV (std::fmod (hue + 0.08f, 1.0f), 0.35f, 1.0f, 1.0f);
    const float headX = S * rng.range (0.42f, 0.58f), headY = S * rng.range (0.36f, 0.44f), headR = S * rng.range (0.13f, 0.16f);
    juce::Path person;
    person.addEllipse (R (headR * 1.7f, headR * 2.1f).withCentre ({ headX, headY }));
    // The shoulders start and end on the bottom edge, 36 % of the width either side of the head,
    // and meet in the middle below it.
    person.startNewSubPath (headX - S * 0.36f, S);
    person.quadraticTo (headX - S * 0.3f, headY + headR * 1.6f, headX, headY + headR * 1.45f);
    person.quadraticTo (headX + S * 0.3f, headY + headR * 1.6f, headX + S * 0.36f, S);
    person.closeSubPath();
    // A bright shadow acts as rim light. It has to come before the fill, which covers all but the
    // glow around the edge.
    dropShadow (g, person, rim.withAlpha (0.8f), 12, { (int) rng.range (-6.0f, 6.0f), -2 });
    g.setColour (figure);
    g.fillPath (person);
    // A guitar neck across the body for most artists.
    if (rng.uniform() < 0.8f)
    {
        const float a = rng.range (-0.7f, -0.35f);
        g.setColour (juce::Colour::fromHSV (0.08f, 0.5f, 0.35f, 1.0f));
        // The neck is built around the origin and rotated before it is moved, so it pivots near
        // its lower left end. The negative angle tilts it up to the right.
        g.fillPath ([&] { juce::Path p; p.addRoundedRectangle (-S * 0.05f, -7.0f, S * 0.62f, 14.0f, 5.0f); return p; }(),
                    juce::AffineTransform::rotation (a).translated (headX - S * 0.18f, S * 0.9f));
    }
    return image;
}

const char* const artistFiles[] = {
    "artist-mara-kestrel.jpg", "artist-the-lowland-static.jpg", "artist-jonah-vell.jpg", "artist-copper-saints.jpg",
    "artist-ilse-marrow.jpg", "artist-nightjar-parade.jpg", "artist-dex-halloran.jpg", "artist-velvet-foundry.jpg",
    "artist-sunna-roe.jpg", "artist-grey-harbour.jpg", "artist-tomas-quill.jpg", "artist-the-paper-lanterns.jpg",
    "artist-rhea-calder.jpg", "artist-ironwood-choir.jpg", "artist-odile-fenn.jpg", "artist-static-meridian.jpg",
};
} // namespace

void addBrandArtwork (ArtworkList& list)
{
    list.push_back ({ "Vevudurur-app-icon-v1.png", [] { return encodePng (paintIcon(), false); } });
    list.push_back ({ "Vevudurur-logo-v1.svg", [] { return logoSvg(); } });
    // Captures the pointer by value, because the loop variable is gone by the time render runs;
    // the literal it points to lives on.
    for (auto* file : artistFiles)
        list.push_back ({ file, [file] { return encodeJpeg (paintArtist (seedFromText (file)), 0.85f); } });
}
} // namespace vevArt
