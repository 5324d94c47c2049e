/*
 * Checks the index of embedded resources against itself and against the committed files: the name
 * hash, lookup by name, the order of the entries and the bytes behind each name. Two parallel
 * arrays give the identifier and the file name at one position, and findEmbeddedResource turns an
 * identifier into a pointer and a size. The byte comparison needs VEV_SOURCE_DIR to hold the
 * source root. Counts and positions are pinned, so adding or moving a resource means updating
 * them.
 */
#include "VevudururResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace VR = VevudururResources;

namespace
{
int sizeAfterLookup (const char* name)
{
    // Starts at a value no miss may leave behind: a lookup that returned null without setting the
    // size to 0 would fail the next check.
    int size = 12345;
    const auto* data = VR::findEmbeddedResource (name, size);
    EXPECT_EQ (data == nullptr, size == 0) << (name != nullptr ? name : "(null)");
    return data == nullptr ? -1 : size;
}

// Hyphens vanish and dots become underscores, so "Vevudurur-app-icon-v1.png" is looked up as
// "Vevudururappiconv1_png".
std::string nameRule (std::string file)
{
    file.erase (std::remove (file.begin(), file.end(), '-'), file.end());
    std::replace (file.begin(), file.end(), '.', '_');
    return file;
}

// The first folder that has the file wins. Without the environment variable, or when no folder has
// it, the result is false and bytes is left as it was.
bool readCommittedFile (const std::string& fileName, std::string& bytes)
{
    const char* root = std::getenv ("VEV_SOURCE_DIR");
    if (root == nullptr)
        return false;
    for (const char* folder : { "profiles", "data", "models", "cabinets" })
    {
        // Binary mode keeps line endings untranslated, which an exact byte comparison needs.
        std::ifstream in (std::string (root) + "/resources/" + folder + "/" + fileName, std::ios::binary);
        if (in)
        {
            bytes.assign (std::istreambuf_iterator<char> (in), {});
            return true;
        }
    }
    return false;
}
} // namespace

TEST (ResourceIndex, WorkedHashes)
{
    // Each step multiplies by 31 and adds the next byte: 97, then 97 * 31 + 98 = 3105, then 3105 *
    // 31 + 99 = 96354.
    EXPECT_EQ (VR::hashResourceName ("abc"), 96354u);
    EXPECT_EQ (VR::hashResourceName ("LaunchPlan_json"), 1500174763u);
    // The two bytes count as -61 and -87: -61 * 31 - 87 = -1978, which wraps to 4294965318 in 32
    // unsigned bits.
    EXPECT_EQ (VR::hashResourceName ("\xc3\xa9"), 4294965318u); // bytes count as signed chars
    EXPECT_EQ (static_cast<std::int32_t> (VR::hashResourceName ("\xc3\xa9")), -1978);
}

TEST (ResourceIndex, FindsTheCatalogueByNameAndAgreesWithItsConstant)
{
    int size = 0;
    const auto* data = VR::findEmbeddedResource ("LaunchPlan_json", size);
    EXPECT_EQ (size, 3479);
    // Compares addresses: the lookup hands out the embedded array itself, not a copy.
    EXPECT_EQ (data, VR::LaunchPlan_json);
    EXPECT_EQ (VR::LaunchPlan_jsonSize, 3479);
}

TEST (ResourceIndex, NamesThatAreNotInTheIndexMiss)
{
    // "LaunchPlan_jspO" differs from "LaunchPlan_json" by +1 and -31 in two neighbouring bytes,
    // which leaves the x31 hash unchanged: an equal hash alone must not count as a hit.
    ASSERT_EQ (VR::hashResourceName ("LaunchPlan_jspO"), VR::hashResourceName ("LaunchPlan_json"));
    // Both come to 2112: 65 * 31 + 97 and 66 * 31 + 66.
    ASSERT_EQ (VR::hashResourceName ("Aa"), VR::hashResourceName ("BB"));

    // The cast gives nullptr the same type as the literals, without which the braced list has no
    // single element type.
    for (const char* name : { static_cast<const char*> (nullptr), "", "LaunchPlan.json", "launchplan_json",
                              "LaunchPlan_jspO", "LaunchPlan_jso", "LaunchPlan_json_", "Aa", "BB" })
        EXPECT_EQ (sizeAfterLookup (name), -1) << (name != nullptr ? name : "(null)");
}

TEST (ResourceIndex, EveryNameFindsExactlyItsOwnBytes)
{
    ASSERT_EQ (VR::embeddedResourceCount, 327);
    std::set<std::uint32_t> hashes;
    // Holds addresses, so two names leading to one block would show up as a smaller set.
    std::set<const char*> blocks;
    int compared = 0;
    for (int k = 0; k < VR::embeddedResourceCount; ++k)
    {
        const std::string name = VR::embeddedResourceNames[k], file = VR::embeddedResourceFiles[k];
        EXPECT_EQ (name, nameRule (file));
        hashes.insert (VR::hashResourceName (name.c_str()));

        int size = 0;
        const auto* data = VR::findEmbeddedResource (name.c_str(), size);
        // Must stop the test on a miss, because the terminator check below reads through the
        // pointer.
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name << " is embedded empty";
        EXPECT_EQ (data[size], '\0') << name; // the terminator past the counted bytes
        blocks.insert (data);

        std::string onDisk;
        if (readCommittedFile (file, onDisk))
        {
            EXPECT_EQ (std::string (data, static_cast<size_t> (size)), onDisk) << file;
            ++compared;
        }
    }
    EXPECT_EQ (hashes.size(), 327u);
    EXPECT_EQ (blocks.size(), 327u);
    // Artwork is 55 PNG, 16 JPEG and 1 SVG files, 72 in all, which leaves 255. With VEV_SOURCE_DIR
    // unset nothing is compared and this check fails.
    EXPECT_EQ (compared, 327 - 72); // everything but the artwork, which is painted at build time
}

TEST (ResourceIndex, TablesFollowTheInventoryOrder)
{
    ASSERT_EQ (VR::embeddedResourceCount, 327);
    const std::vector<std::pair<int, std::string>> fixedPositions {
        { 35, "LaunchPlan.json" },           { 36, "EQAuditions.json" },
        { 37, "ApprovedToneWinners.json" },  { 38, "ToneLevelTrims.json" },
        { 39, "DIListeningLevels.json" },    { 40, "ReverbCompanions.json" },
        { 41, "ToneRigOverrides.json" },     { 171, "Vevudurur-app-icon-v1.png" },
        { 209, "Greenback606.wav" },         { 210, "Greenback57.wav" },
        { 211, "Vintage3057.wav" },          { 212, "MesaV30SM57.wav" },
        { 213, "EVM12L4x12Blend.wav" },
    };
    for (const auto& [position, file] : fixedPositions)
        EXPECT_EQ (VR::embeddedResourceFiles[position], file) << position;

    // The length test comes first because the unsigned subtraction would wrap for a name shorter
    // than the tail.
    const auto endsWith = [] (const std::string& s, const std::string& tail)
    { return s.size() >= tail.size() && s.compare (s.size() - tail.size(), tail.size(), tail) == 0; };
    int json = 0, png = 0, jpeg = 0, models = 0, wav = 0, svg = 0;
    for (int k = 0; k < VR::embeddedResourceCount; ++k)
    {
        const std::string file = VR::embeddedResourceFiles[k];
        json += endsWith (file, ".json");
        png += endsWith (file, ".png");
        jpeg += endsWith (file, ".jpg") || endsWith (file, ".jpeg");
        models += endsWith (file, ".snmodel");
        wav += endsWith (file, ".wav");
        svg += endsWith (file, ".svg");
        // These 13 positions and the total of 13 models below together mean that the models sit in
        // this block and nowhere else.
        if (k >= 196 && k <= 208)
        {
            EXPECT_TRUE (endsWith (file, ".snmodel")) << k;
        }
    }
    // The six totals add up to 327, so no entry has another extension.
    EXPECT_EQ (json, 237);
    EXPECT_EQ (png, 55);
    EXPECT_EQ (jpeg, 16);
    EXPECT_EQ (models, 13);
    EXPECT_EQ (wav, 5);
    EXPECT_EQ (svg, 1);
}

TEST (ResourceIndex, TheEditorFindsItsTwelveAmpKnobsByName)
{
    const char* knobs[] = { "ampknobcleanv1_png",    "ampknobbritishv1_png",   "ampknob515rigv1_png",
                            "ampknob515redv1_png",   "ampknob515bluev1_png",   "ampknobmegafourv1_png",
                            "ampknobslow1000v1_png", "ampknobsexiv1_png",      "ampknobsynthv1_png",
                            "ampknobcrunchlabv1_png", "ampknobbluecurrentv1_png", "ampknobheavymetalv1_png" };
    ASSERT_EQ (VR::embeddedResourceCount, 327);
    for (int k = 0; k < 12; ++k)
    {
        // The knobs occupy positions 131 to 142 in exactly this order.
        EXPECT_EQ (std::string (VR::embeddedResourceNames[131 + k]), knobs[k]);
        EXPECT_GT (sizeAfterLookup (knobs[k]), 0) << knobs[k];
    }
}
