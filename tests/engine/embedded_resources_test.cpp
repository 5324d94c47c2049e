#include "VevudururResources.h"

#include <gtest/gtest.h>

#include <string>

namespace VR = VevudururResources;

// The engine's programs link the committed content only: the pictures are the editor's and are
// not there, while every other resource is found with its bytes.
TEST (EngineResources, HoldTheContentAndNoPictures)
{
    const auto isPicture = [] (const std::string& file)
    {
        const auto extension = file.substr (file.find_last_of ('.') + 1);
        return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "svg";
    };

    ASSERT_EQ (VR::embeddedResourceCount, 327);
    int pictures = 0;
    for (int k = 0; k < VR::embeddedResourceCount; ++k)
    {
        const std::string file = VR::embeddedResourceFiles[k];
        int size = -1;
        const auto* data = VR::findEmbeddedResource (VR::embeddedResourceNames[k], size);
        if (isPicture (file))
        {
            ++pictures;
            EXPECT_EQ (data, nullptr) << file;
            EXPECT_EQ (size, 0) << file;
        }
        else
        {
            ASSERT_NE (data, nullptr) << file;
            EXPECT_GT (size, 0) << file;
        }
    }
    EXPECT_EQ (pictures, 72);
}
