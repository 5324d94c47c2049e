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
