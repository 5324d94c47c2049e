#include "editor/EditorImages.h"

#include <VevudururResources.h>

#include <juce_events/juce_events.h>

#include <map>
#include <string>

namespace
{
// Deleted with the framework's other shutdown objects, before its leak checks run.
struct DecodedImages : public juce::DeletedAtShutdown
{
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
    images.emplace (resourceName, image);
    return image;
}

juce::Image embeddedImageScaled (const char* resourceName, int width, int height)
{
    const auto key = std::string (resourceName) + "@" + std::to_string (width) + "x" + std::to_string (height);
    auto& images = DecodedImages::getInstance()->images;
    const auto found = images.find (key);
    if (found != images.end())
        return found->second;

    const auto original = embeddedImage (resourceName);
    auto image = original.isValid() && width > 0 && height > 0
                     ? original.rescaled (width, height, juce::Graphics::highResamplingQuality)
                     : juce::Image();
    images.emplace (key, image);
    return image;
}
