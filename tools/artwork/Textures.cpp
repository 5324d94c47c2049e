/*
 * Paints material surfaces pixel by pixel: each texture function works out a brightness from noise
 * and simple geometry, then scales the base or thread colour by it. The functions hand makeTexture
 * a lambda that is called once per pixel during the call itself, which is why capturing locals by
 * reference works. Layers within a texture add different constants to the seed so that they do not
 * repeat each other's pattern. Results pass through rgb, which clamps the channels and fixes alpha
 * at 1, so the formulas may overshoot. multiplyByMask is the exception: it darkens an existing
 * image in place, through shade.
 */
#include "tools/artwork/Textures.h"

#include "tools/artwork/Noise.h"

#include <algorithm>

namespace vevArt
{
namespace
{
constexpr float pi = 3.14159265f;

float clamp01 (float v) { return std::clamp (v, 0.0f, 1.0f); }

juce::Colour rgb (float r, float g, float b)
{
    return juce::Colour::fromFloatRGBA (clamp01 (r), clamp01 (g), clamp01 (b), 1.0f);
}

float fract (float v) { return v - std::floor (v); }
} // namespace

// Each channel is clamped separately, so a factor above 1 can shift the hue once the strongest
// channel reaches 1.
juce::Colour shade (juce::Colour colour, float factor)
{
    return juce::Colour::fromFloatRGBA (clamp01 (colour.getFloatRed() * factor),
                                        clamp01 (colour.getFloatGreen() * factor),
                                        clamp01 (colour.getFloatBlue() * factor),
                                        colour.getFloatAlpha());
}

juce::Image makeTolex (int width, int height, juce::Colour base, uint32_t seed, float grainSize)
{
    // Pebbled vinyl: a bumpy height field lit from the top left.
    auto bump = [seed, grainSize] (float x, float y)
    {
        const float fine = fractalNoise (x / grainSize, y / grainSize, seed, 3);
        // Broad swells five grains wide, 12 pixels at the default grainSize of 2.4, keep the
        // pebbles from looking uniform. grainSize is a divisor and must not be zero.
        const float coarse = valueNoise (x / (grainSize * 5.0f), y / (grainSize * 5.0f), seed + 77u);
        return fine * 0.75f + coarse * 0.25f;
    };
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int x, int y)
    {
        const float h = bump ((float) x, (float) y);
        const float light = (h - bump ((float) x + 1.2f, (float) y + 1.2f)) * 2.6f;
        const float mottling = valueNoise ((float) x / 60.0f, (float) y / 60.0f, seed + 5u) * 0.12f;
        const float k = 0.82f + 0.3f * h + mottling;
        // Only the positive half of light becomes a highlight. It is added equally to all three
        // channels, so it looks white rather than tinted by the base, while the small light term
        // below stays signed and also darkens.
        const float spec = std::max (0.0f, light) * 0.22f;
        return rgb (r * k + spec + light * 0.05f, g * k + spec + light * 0.05f, b * k + spec + light * 0.05f);
    });
}

juce::Image makeBrushedMetal (int width, int height, juce::Colour base, uint32_t seed, bool horizontal)
{
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float along = (float) (horizontal ? px : py), across = (float) (horizontal ? py : px);
        // Streaks come from stretching the noise: one noise unit spans 250 pixels along the
        // brushing but only about 1.2 across it. The lattice term holds one value for about 12
        // pixels, giving short scratches. The weights add up to 1, so a streak of 0.5 leaves k at
        // 0.9.
        const float streak = valueNoise (along * 0.004f, across * 0.85f, seed) * 0.55f
                           + valueNoise (along * 0.02f, across * 2.1f, seed + 9u) * 0.3f
                           + latticeValue ((int) (along * 0.08f), (int) across, seed + 3u) * 0.15f;
        const float k = 0.9f + 0.2f * (streak - 0.5f);
        return rgb (r * k, g * k, b * k);
    });
}

juce::Image makeWood (int width, int height, juce::Colour base, uint32_t seed)
{
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float x = (float) px, y = (float) py;
        const float bend = fractalNoise (x / 260.0f, y / 40.0f, seed, 3) * 38.0f;
        // A ring repeats every 9.5 pixels down the image. The bend is scaled by 38 pixels, so a
        // change of 1 in the noise shifts the pattern by four whole rings.
        const float ring = fract ((y + bend) / 9.5f);
        // The sine is zero at both ends of the ring, so no seam shows where fract wraps. The sixth
        // power narrows the dark line: full at ring 0.5, but only 0.125 at 0.25.
        const float late = std::pow (std::abs (std::sin (ring * pi)), 6.0f); // the darker late wood
        // Cells three pixels long and one high make the pores short dashes along the grain.
        const float pores = latticeValue ((int) (x / 3.0f), py, seed + 4u) * 0.06f;
        const float board = valueNoise (x / 480.0f, y / 90.0f, seed + 8u) * 0.16f;
        const float k = 1.02f - 0.24f * late - pores + board;
        return rgb (r * k, g * k * 0.98f, b * k * 0.95f);
    });
}

juce::Image makePowderCoat (int width, int height, juce::Colour base, uint32_t seed, float sparkle)
{
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int x, int y)
    {
        const float grain = latticeValue (x, y, seed) - 0.5f;
        const float mottle = fractalNoise ((float) x / 40.0f, (float) y / 40.0f, seed + 1u, 3) - 0.5f;
        float k = 1.0f + grain * 0.05f + mottle * 0.08f;
        float flake = 0.0f;
        // A larger sparkle lowers the threshold and so lets more pixels through: at 1 the value
        // must exceed 0.988. The flake's brightness uses another seed, since the value that just
        // passed the test is always close to the top.
        if (sparkle > 0.0f && latticeValue (x, y, seed + 2u) > 1.0f - 0.012f * sparkle)
            flake = 0.35f * latticeValue (x, y, seed + 4u);
        return rgb (r * k + flake, g * k + flake, b * k + flake);
    });
}

juce::Image makeHammertone (int width, int height, juce::Colour base, uint32_t seed)
{
    // Hammered enamel: dimples in a Voronoi-like pattern, each a shallow lit crater.
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    const float cell = 9.0f;
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float x = (float) px / cell, y = (float) py / cell;
        const int ix = (int) std::floor (x), iy = (int) std::floor (y);
        float best = 9.0f, dx = 0.0f, dy = 0.0f;
        // Each cell holds one jittered dimple centre, and the nearest one may lie across a border,
        // so the neighbouring cells are searched too. dx and dy must change together with best, as
        // the lighting needs the offset to that same centre.
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
            {
                const float cx = (float) (ix + i) + latticeValue (ix + i, iy + j, seed);
                const float cy = (float) (iy + j) + latticeValue (ix + i, iy + j, seed + 1u);
                const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d < best) { best = d; dx = x - cx; dy = y - cy; }
            }
        // Light is zero at the dimple's centre, positive up and left of it, negative down and
        // right, and fades with distance. For dx = dy = -0.2, 0.36 times exp (-0.12) gives about
        // 0.32.
        const float light = std::clamp (-(dx + dy) * 0.9f, -0.5f, 0.5f) * std::exp (-best * 1.5f);
        const float k = 0.95f + light * 0.35f + (latticeValue (px, py, seed + 2u) - 0.5f) * 0.04f;
        return rgb (r * k + std::max (0.0f, light) * 0.12f, g * k + std::max (0.0f, light) * 0.12f, b * k + std::max (0.0f, light) * 0.12f);
    });
}

juce::Image makeDiamondPlate (int width, int height, juce::Colour base, uint32_t seed, float cell)
{
    // Height of one raised lozenge per cell, from 0 on the flat plate to 1 at its middle. A
    // lozenge reaches about 0.27 of a cell from the centre in x and y, so it never crosses a
    // border and no neighbour has to be checked.
    auto heightAt = [cell] (float x, float y)
    {
        const float u = x / cell, v = y / cell;
        const int cx = (int) std::floor (u), cy = (int) std::floor (v);
        const float lx = fract (u) - 0.5f, ly = fract (v) - 0.5f;
        // Neighbouring cells lean opposite ways: flipping s swaps the long axis a with the short
        // axis c. The parity test also holds for negative cells, which occur because the lighting
        // samples at x - 1 and y - 1.
        const float s = ((cx + cy) & 1) != 0 ? 1.0f : -1.0f;
        const float a = (lx + s * ly) * 0.7071f, c = (lx - s * ly) * 0.7071f;
        const float e = (a * a) / (0.36f * 0.36f) + (c * c) / (0.105f * 0.105f);
        // Outside the ellipse e is 1 or more, and the test keeps the square root from going
        // negative. Inside, e = 0.75 gives a height of 0.5.
        return e < 1.0f ? std::sqrt (1.0f - e) : 0.0f;
    };
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float x = (float) px, y = (float) py;
        const float h = heightAt (x, y);
        const float light = (heightAt (x - 1.0f, y - 1.0f) - heightAt (x + 1.0f, y + 1.0f)) * 1.2f;
        const float brushed = valueNoise (x * 0.01f, y * 0.7f, seed) * 0.12f;
        const float k = 0.8f + brushed + h * 0.12f + light * 0.55f;
        const float spec = std::max (0.0f, light) * 0.4f;
        return rgb (r * k + spec, g * k + spec, b * k + spec);
    });
}

juce::Image makePerforatedMetal (int width, int height, juce::Colour base, uint32_t seed, float pitch)
{
    // Staggered round holes; the hole walls catch light on their lower edge.
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    // 0.866 is about half the square root of 3, so holes in adjacent rows are also one pitch
    // apart. Half a row is 0.433 of the pitch, more than the radius of 0.34, so testing the
    // nearest row's nearest hole is enough.
    const float rowPitch = pitch * 0.866f, holeRadius = pitch * 0.34f;
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float x = (float) px, y = (float) py;
        const int row = (int) std::floor (y / rowPitch + 0.5f);
        const float offset = (row & 1) != 0 ? pitch * 0.5f : 0.0f;
        // Removes the row's shift, rounds to the nearest hole, then puts the shift back: with
        // pitch 10, offset 5 and x = 12, the centre is 15.
        const float cx = std::floor ((x - offset) / pitch + 0.5f) * pitch + offset;
        const float cy = (float) row * rowPitch;
        const float dx = x - cx, dy = y - cy;
        const float d = std::sqrt (dx * dx + dy * dy);
        const float grain = valueNoise (x * 0.02f, y * 0.6f, seed) * 0.08f;
        if (d < holeRadius)
        {
            // The wall brightens over the last two pixels before the edge, and only in the lower
            // half, where dy is positive.
            const float wall = std::clamp ((d - holeRadius + 2.0f) / 2.0f, 0.0f, 1.0f) * std::max (0.0f, dy / holeRadius);
            const float k = 0.06f + wall * 0.5f;
            return rgb (r * k, g * k, b * k);
        }
        // The matching highlight outside the hole fades over two pixels and appears only above the
        // centre.
        const float rim = std::clamp (1.0f - (d - holeRadius) / 2.0f, 0.0f, 1.0f) * std::max (0.0f, -dy / holeRadius);
        const float k = 0.92f + grain + rim * 0.35f;
        return rgb (r * k, g * k, b * k);
    });
}

juce::Image makeRubberTread (int width, int height, juce::Colour base, uint32_t seed, float pitch)
{
    // Raised horizontal ribs, as on a treadle or a footswitch pad.
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    return makeTexture (width, height, [&] (int px, int py)
    {
        const float phase = fract ((float) py / pitch);
        // The rib fills the first 55 % of each pitch and peaks at phase 0.275; the rest is a flat
        // groove. The light below brightens its upper edge and darkens its lower one.
        const float rib = phase < 0.55f ? std::sin (phase / 0.55f * pi) : 0.0f;
        const float light = phase < 0.2f ? 0.25f : (phase > 0.45f && phase < 0.55f ? -0.25f : 0.0f);
        const float grain = (latticeValue (px, py, seed) - 0.5f) * 0.06f;
        const float k = 0.7f + rib * 0.35f + light + grain;
        return rgb (r * k, g * k, b * k);
    });
}

juce::Image makeGrilleCloth (int width, int height, const GrilleCloth& cloth, uint32_t seed)
{
    const float p = cloth.weave == Weave::wicker ? cloth.pitch * 2.0f : cloth.pitch;
    return makeTexture (width, height, [&] (int px, int py)
    {
        // Threads are never quite straight: let the grid wander a little.
        const float u = (float) px / p + 0.12f * (valueNoise ((float) py * 0.03f, (float) px * 0.002f, seed + 11u) - 0.5f);
        // The sway changes quickly along a thread and very slowly across threads, so neighbours
        // drift together instead of colliding.
        const float v = (float) py / p + 0.12f * (valueNoise ((float) px * 0.03f, (float) py * 0.002f, seed + 12u) - 0.5f);
        const int cx = (int) std::floor (u), cy = (int) std::floor (v);
        const float fu = fract (u), fv = fract (v);
        bool warpOnTop = false;
        switch (cloth.weave)
        {
            case Weave::plain:
            case Weave::saltPepper: warpOnTop = ((cx + cy) & 1) == 0; break;
            // Halving the indices groups threads in pairs, so the checkerboard alternates in
            // blocks of two by two.
            case Weave::basket:     warpOnTop = (((cx >> 1) + (cy >> 1)) & 1) == 0; break;
            // The warp shows at one crossing in three, along diagonals, so each weft strand runs
            // over two and under one.
            case Weave::wicker:     warpOnTop = (((cx + cy) % 3) + 3) % 3 == 0; break;
        }
        // Across the visible thread the surface is round; along it the thread dips
        // where it passes under its neighbour.
        const float across = warpOnTop ? fu : fv;
        const float along = warpOnTop ? fv : fu;
        const float roundness = std::sin (across * pi);
        const float dip = 0.75f + 0.25f * std::sin (along * pi);
        // The index of the whole thread, not of the crossing, so its colour and tone stay the same
        // wherever it resurfaces.
        const int thread = warpOnTop ? cx : cy;
        juce::Colour colour = warpOnTop ? cloth.warp : cloth.weft;
        // About half the threads swap colour, decided per thread. The 7 and 13 keep a warp and a
        // weft thread of equal index from sharing one decision.
        if (cloth.weave == Weave::saltPepper && (hash32 ((uint32_t) thread * 31u + (warpOnTop ? 7u : 13u) + seed) & 1u) != 0)
            colour = warpOnTop ? cloth.weft : cloth.warp;
        const float threadVariation = 0.92f + 0.16f * latticeValue (thread, warpOnTop ? 1 : 2, seed);
        const float fibre = 0.9f + 0.2f * valueNoise ((float) px * (warpOnTop ? 1.7f : 0.25f),
                                                      (float) py * (warpOnTop ? 0.25f : 1.7f), seed + 5u);
        // The lower exponent makes wicker strands flatter: a roundness of 0.5 gives about 0.83,
        // against 0.75 for the other weaves. The constant part keeps gaps from going fully black.
        const float gap = cloth.weave == Weave::wicker ? 0.2f + 0.8f * std::pow (roundness, 0.35f)
                                                       : 0.25f + 0.75f * std::pow (roundness, 0.6f);
        const float k = gap * dip * threadVariation * fibre;
        return rgb (colour.getFloatRed() * k, colour.getFloatGreen() * k, colour.getFloatBlue() * k);
    });
}

void multiplyByMask (juce::Image& image, const juce::Image& mask, float amount)
{
    // Only the area both images cover is changed; the rest of the image stays as it was.
    const int w = std::min (image.getWidth(), mask.getWidth());
    const int h = std::min (image.getHeight(), mask.getHeight());
    juce::Image::BitmapData out (image, juce::Image::BitmapData::readWrite);
    juce::Image::BitmapData in (mask, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float m = in.getPixelColour (x, y).getBrightness();
            // With amount 0.6 and a mask level of 0.25 the factor is 0.4 + 0.15 = 0.55. An amount
            // of 0 ignores the mask.
            out.setPixelColour (x, y, shade (out.getPixelColour (x, y), 1.0f - amount + amount * m));
        }
}
} // namespace vevArt
