#pragma once

#include <juce_graphics/juce_graphics.h>

// Square knob images with transparent corners and the pointer at 12 o'clock; the
// editor rotates them about their centre. Lighting stays nearly rotation-invariant
// (spun caps, radial shading) so the knob looks right at any angle.
namespace vevArt
{
enum class KnobBody { knurled, skirted, smooth, fluted };
enum class KnobCap { spunMetal, glossy };

struct KnobStyle
{
    KnobBody body;
    juce::Colour bodyColour;
    KnobCap cap;
    juce::Colour capColour;
    float capFraction;           // cap radius / body radius
    juce::Colour pointer;
    juce::Colour skirtRing;      // metal ring of a skirted knob
    float bodyFraction = 0.86f;  // body radius / half the image
};

juce::Image paintKnob (const KnobStyle& style, int size, uint32_t seed);
} // namespace vevArt
