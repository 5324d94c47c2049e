/*
 * Finds embedded pictures by name and draws them fitted into a box, with two caches that spare
 * repeated decoding and resampling. embeddedImage fills the first, keyed by resource name;
 * drawFittedImage fills the second, keyed by pixel data and size in physical pixels. Both caches
 * are singletons without locking, so the two functions must stay on one thread.
 */
#include "editor/EditorImages.h"

#include <VevudururResources.h>

#include <juce_events/juce_events.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace
{
// Deleted with the framework's other shutdown objects, before its leak checks run.
struct DecodedImages : public juce::DeletedAtShutdown
{
    // Clears the singleton's pointer, which would otherwise still point at the deleted object.
    ~DecodedImages() override { clearSingletonInstance(); }

    std::map<std::string, juce::Image> images;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (DecodedImages)
};

JUCE_IMPLEMENT_SINGLETON (DecodedImages)
} // namespace

juce::Image embeddedImage (const char* resourceName)
{
    auto& images = DecodedImages::getInstance()->images;
    const auto found = images.find (resourceName);
    if (found != images.end())
        return found->second;

    int size = 0;
    const char* data = VevudururResources::findEmbeddedResource (resourceName, size);
    auto image = data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    // Failures are stored as null images too, so a missing name is looked up only once.
    images.emplace (resourceName, image);
    return image;
}

namespace
{
struct ScaledImages : public juce::DeletedAtShutdown
{
    ~ScaledImages() override { clearSingletonInstance(); }

    struct Copy
    {
        // Holding the source keeps its pixel data alive, so the address used in the key cannot be
        // reused by another picture.
        juce::Image source, scaled;
    };
    std::map<std::tuple<juce::ImagePixelData*, int, int>, Copy> copies;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ScaledImages)
};

JUCE_IMPLEMENT_SINGLETON (ScaledImages)
} // namespace

void drawFittedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> box,
                      const juce::AffineTransform& transform)
{
    if (! image.isValid() || box.isEmpty())
        return;
    const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (image.getBounds().toFloat(), box);
    // Sizes are counted in physical pixels: a picture placed 100 wide at a density of 1.5 gets a
    // copy 150 wide, which the scale by 1 / density brings back to 100.
    const float density = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = juce::jmax (1, juce::roundToInt (placed.getWidth() * density));
    const int h = juce::jmax (1, juce::roundToInt (placed.getHeight() * density));

    auto& copies = ScaledImages::getInstance()->copies;
    // A window dragged through many sizes leaves copies behind; start again past a bound.
    if (copies.size() > 96)
        copies.clear();
    const auto key = std::make_tuple (image.getPixelData(), w, h);
    auto found = copies.find (key);
    if (found == copies.end())
        found = copies.emplace (key, ScaledImages::Copy { image, image.rescaled (w, h, juce::Graphics::highResamplingQuality) })
                    .first;
    // Whole pixels at the copy's own size, so that an unturned picture is a plain copy.
    g.drawImageTransformed (found->second.scaled,
                            juce::AffineTransform::scale (1.0f / density)
                                .translated (std::round (placed.getX() * density) / density,
                                             std::round (placed.getY() * density) / density)
                                .followedBy (transform));
}
