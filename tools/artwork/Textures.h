#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Procedural surface textures: each returns an opaque ARGB image that the painters
// draw through a clip path, so one texture can cover any shape.
namespace vevArt
{
template <typename PixelFunction>
juce::Image makeTexture (int width, int height, PixelFunction&& pixel)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.setPixelColour (x, y, pixel (x, y));
    return image;
}

// Scales the colour's RGB by factor (clamped) and keeps its alpha.
juce::Colour shade (juce::Colour colour, float factor);

juce::Image makeTolex (int width, int height, juce::Colour base, uint32_t seed, float grainSize = 2.4f);
juce::Image makeBrushedMetal (int width, int height, juce::Colour base, uint32_t seed, bool horizontal = true);
juce::Image makePowderCoat (int width, int height, juce::Colour base, uint32_t seed, float sparkle = 0.0f);
juce::Image makeHammertone (int width, int height, juce::Colour base, uint32_t seed);
juce::Image makeDiamondPlate (int width, int height, juce::Colour base, uint32_t seed, float cell);
juce::Image makePerforatedMetal (int width, int height, juce::Colour base, uint32_t seed, float pitch);
// Lacquered hardwood, grain running along x: growth rings bent by noise, fine pores and a
// slow change of tone from board to board.
juce::Image makeWood (int width, int height, juce::Colour base, uint32_t seed);
juce::Image makeRubberTread (int width, int height, juce::Colour base, uint32_t seed, float pitch);

enum class Weave
{
    plain,        // one over, one under
    basket,       // pairs of threads over pairs
    saltPepper,   // plain weave with threads of two colours
    wicker        // wide flat strands, like cane
};

struct GrilleCloth
{
    juce::Colour warp, weft;
    float pitch = 5.0f;
    Weave weave = Weave::plain;
};

juce::Image makeGrilleCloth (int width, int height, const GrilleCloth& cloth, uint32_t seed);

// Multiplies each pixel of image by a grey level taken from mask (0 black .. 1 white),
// mixed by amount: shows the speakers' silhouettes through a grille cloth.
void multiplyByMask (juce::Image& image, const juce::Image& mask, float amount);
} // namespace vevArt
