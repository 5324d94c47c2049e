/*
 * Paints one knob image from a style, working from back to front: halo, body, optional skirt ring,
 * cap and pointer. The radii all derive from half the image size through the style's fractions,
 * while several stroke widths are fixed in pixels and so look thinner on a larger image. Each
 * layer covers part of the one before it, so the drawing order matters. No state is kept between
 * calls.
 */
#include "tools/artwork/KnobPainter.h"

#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

#include <cmath>

namespace vevArt
{
namespace
{
constexpr float pi = 3.14159265f;

// Angles run clockwise from twelve o'clock because y grows downwards: angle 0 lands straight above
// c, and pi / 2 lands to its right.
P polar (P c, float r, float a) { return { c.x + r * std::sin (a), c.y - r * std::cos (a) }; }

// Builds a square lathe-turned texture whose brightness combines rings that depend on radius with
// a highlight that depends on angle.
juce::Image spunMetal (int size, juce::Colour tint, uint32_t seed)
{
    const float c = (float) size * 0.5f;
    return makeTexture (size, size, [&] (int x, int y)
    {
        const float dx = (float) x + 0.5f - c, dy = (float) y + 0.5f - c;
        const float rho = std::sqrt (dx * dx + dy * dy);
        const float theta = std::atan2 (dy, dx);
        // Holding the second noise coordinate constant makes the value depend on radius alone,
        // which yields concentric rings. The first layer is fine and the second broad, and seed +
        // 1 keeps them from following the same pattern.
        const float rings = valueNoise (rho * 1.6f, 0.5f, seed) * 0.5f + valueNoise (rho * 0.3f, 3.5f, seed + 1u) * 0.5f;
        // Doubling the angle gives two opposite bright lobes, as on turned metal, and the 0.7
        // radian offset puts them at upper right and lower left.
        const float cone = 0.5f + 0.5f * std::cos (2.0f * (theta + 0.7f));
        // Rings and cone each stay within 0 to 1, so k runs from 0.55 to 1.25.
        const float k = 0.55f + 0.25f * rings + 0.45f * cone;
        return shade (tint, k);
    });
}

void fillDisc (juce::Graphics& g, P c, float r) { g.fillEllipse (R (2.0f * r, 2.0f * r).withCentre (c)); }
} // namespace

// The seed affects the spun metal cap alone; a glossy cap looks the same for any seed.
juce::Image paintKnob (const KnobStyle& s, int size, uint32_t seed)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const float half = (float) size * 0.5f;
    const P c (half, half);
    const float rb = half * s.bodyFraction;

    // Contact shadow, symmetric so that it survives rotation.
    juce::ColourGradient halo (juce::Colours::black.withAlpha (0.55f), c.x, c.y,
                               juce::Colours::transparentBlack, c.x + half, c.y, true);
    // The stop sits at the body's edge, so nearly all of the fade falls in the margin outside it.
    // With bodyFraction 0.86, alpha drops from 0.55 to 0.45 under the body and then to zero over
    // the last 14 percent.
    halo.addColour (rb / half, juce::Colours::black.withAlpha (0.45f));
    g.setGradientFill (halo);
    fillDisc (g, c, half - 1.0f);

    juce::Path outline;
    switch (s.body)
    {
        case KnobBody::knurled:
        case KnobBody::fluted:
        {
            const int teeth = s.body == KnobBody::knurled ? 60 : 18;
            const float depth = s.body == KnobBody::knurled ? 0.035f : 0.07f;
            // Eight samples per tooth give 480 segments for a knurled edge and 144 for a fluted
            // one. The last sample repeats the starting angle, so the path closes without a gap.
            for (int i = 0; i <= teeth * 8; ++i)
            {
                const float a = 2.0f * pi * (float) i / (float) (teeth * 8);
                // The absolute cosine peaks once per tooth, with one peak at twelve o'clock. An
                // exponent of 0.4 broadens the crests and leaves narrow grooves, while 1.0 keeps
                // the knurl evenly pointed.
                const float wave = std::pow (std::abs (std::cos ((float) teeth * a * 0.5f)), s.body == KnobBody::knurled ? 1.0f : 0.4f);
                const P p = polar (c, rb * (1.0f - depth + depth * wave), a);
                if (i == 0) outline.startNewSubPath (p); else outline.lineTo (p);
            }
            outline.closeSubPath();
            break;
        }
        case KnobBody::skirted:
        case KnobBody::smooth:
            outline.addEllipse (R (2.0f * rb, 2.0f * rb).withCentre (c));
            break;
    }

    // Body: radial shading, darker towards the edge, with a rim light.
    juce::ColourGradient bodyFill (s.bodyColour.brighter (0.35f), c.x, c.y, s.bodyColour.darker (0.6f), c.x + rb, c.y, true);
    bodyFill.addColour (0.75, s.bodyColour);
    g.setGradientFill (bodyFill);
    g.fillPath (outline);
    if (s.body == KnobBody::knurled || s.body == KnobBody::fluted)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (outline);
        const int ridges = s.body == KnobBody::knurled ? 60 : 18;
        for (int i = 0; i < ridges; ++i)
        {
            // The half step puts each line in a groove of the outline: at a = pi / ridges the
            // cosine above is zero. The ridge count must therefore match teeth. Lines reach out to
            // rb, past the groove's bottom, and the clip trims them.
            const float a = 2.0f * pi * ((float) i + 0.5f) / (float) ridges;
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.drawLine (juce::Line<float> (polar (c, rb * 0.6f, a), polar (c, rb, a)), s.body == KnobBody::knurled ? 1.6f : 4.0f);
        }
    }
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.strokePath (outline, juce::PathStrokeType (1.5f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // Scaling by half a percent about the centre moves the dark line just outside the light one,
    // separating the body from its halo.
    g.strokePath (outline, juce::PathStrokeType (1.0f), juce::AffineTransform::scale (1.005f, 1.005f, c.x, c.y));

    if (s.body == KnobBody::skirted)
    {
        // A skirt with a polished metal ring at its edge.
        const float ringRadius = rb * 0.9f;
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (R (2.0f * ringRadius, 2.0f * ringRadius).withCentre (c), rb * 0.09f);
        juce::Path ringPath;
        ringPath.addEllipse (R (2.0f * ringRadius, 2.0f * ringRadius).withCentre (c));
        g.setColour (s.skirtRing);
        g.strokePath (ringPath, juce::PathStrokeType (rb * 0.035f));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // The thin highlight is shifted up by a fraction of the body radius, so it stays on the
        // ring at any image size.
        g.strokePath (ringPath, juce::PathStrokeType (rb * 0.015f), juce::AffineTransform::translation (0.0f, -rb * 0.012f));
    }

    const float rc = rb * s.capFraction;
    if (s.cap == KnobCap::spunMetal)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        fillDisc (g, c, rc + 3.0f);
        juce::Path disc;
        disc.addEllipse (R (2.0f * rc, 2.0f * rc).withCentre (c));
        // Two spare pixels make up for the truncated diameter: rc = 69.8 gives a 141 pixel texture
        // for a 139.6 pixel disc. The origin is the disc's top-left corner, which keeps the rings
        // centred to within about a pixel.
        fillTextured (g, disc, spunMetal ((int) (2.0f * rc) + 2, s.capColour, seed), c - P (rc, rc));
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.drawEllipse (R (2.0f * rc, 2.0f * rc).withCentre (c), 1.2f);
    }
    else
    {
        juce::ColourGradient dome (s.capColour.brighter (0.5f), c.x, c.y - rc * 0.12f, s.capColour.darker (0.5f), c.x + rc, c.y, true);
        g.setGradientFill (dome);
        fillDisc (g, c, rc);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawEllipse (R (2.0f * rc, 2.0f * rc).withCentre (c), 1.2f);
    }

    // Pointer at 12 o'clock.
    const float pointerWidth = (float) size * 0.032f;
    const float from = rc * 0.25f;
    // The pointer starts inside the cap and ends near the body's rim, so it crosses the cap edge
    // and has to be drawn after both.
    const float to = rb * 0.93f;
    const juce::Line<float> pointer (polar (c, from, 0.0f), polar (c, to, 0.0f));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // A negative shortening lengthens the line by one pixel at its inner end, so the dark backing
    // shows there as well as 1.5 pixels along each side.
    g.drawLine (pointer.withShortenedStart (-1.0f), pointerWidth + 3.0f);
    g.setColour (s.pointer);
    g.drawLine (pointer, pointerWidth);
    return image;
}
} // namespace vevArt
