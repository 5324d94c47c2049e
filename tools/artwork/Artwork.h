#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// One shipped artwork file and the function that produces its bytes.
namespace vevArt
{
struct Artwork
{
    juce::String fileName;
    std::function<juce::MemoryBlock()> render;
};

using ArtworkList = std::vector<Artwork>;

// Opaque images are written without an alpha channel.
juce::MemoryBlock encodePng (const juce::Image& image, bool opaque);
juce::MemoryBlock encodeJpeg (const juce::Image& image, float quality);

void addAmpFaces (ArtworkList& list);
void addAmpKnobs (ArtworkList& list);
void addCabinets (ArtworkList& list);
void addPedals (ArtworkList& list);
void addEffectPedals (ArtworkList& list);
void addMicrophones (ArtworkList& list);
void addBrandArtwork (ArtworkList& list);
} // namespace vevArt
