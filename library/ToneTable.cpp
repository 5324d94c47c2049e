/*
 * Looks up rows of the fixed tone table and entries of the two amp name lists, converting their
 * UTF-8 text to strings on the way out. Row and name lookups share one clamping helper, so index
 * -1 reads the first entry and 231 reads row 230 of the table. A tone's resource id takes a second
 * path, searching the embedded resources for the one its profile points at.
 */
#include "library/ToneTable.h"

#include "VevudururResources.h"

namespace
{
template <typename Entry, int count>
const Entry& clampedEntry (const Entry (&entries)[count], int index) noexcept
{
    return entries[juce::jlimit (0, count - 1, index)];
}
} // namespace

const ToneRecord& toneRecord (int tone) noexcept { return clampedEntry (toneTable, tone); }

int getToneCount() noexcept { return toneCount; }

juce::String getToneName (int tone) { return juce::String::fromUTF8 (toneRecord (tone).name); }

juce::String getToneSongName (int tone) { return juce::String::fromUTF8 (toneRecord (tone).song); }

int getToneBuiltInTranspose (int tone) noexcept { return toneRecord (tone).builtInTranspose; }

bool isLibraryTone (int tone) noexcept
{
    const auto category = toneRecord (tone).category;
    return category == 0 || category == 3;
}

juce::String getAmpModelName (int index) { return juce::String::fromUTF8 (clampedEntry (ampModelNames, index)); }

juce::String getAmpVoiceName (int index) { return juce::String::fromUTF8 (clampedEntry (ampVoiceNames, index)); }

int embeddedResourceIndexOf (const char* data, int size) noexcept
{
    namespace VR = VevudururResources;
    for (int k = 0; k < VR::embeddedResourceCount; ++k)
    {
        int foundSize = 0;
        const auto* found = VR::findEmbeddedResource (VR::embeddedResourceNames[k], foundSize);
        // Matches by address and size, not by content, so a copy of the same bytes elsewhere in
        // memory is not found.
        if (found == data && foundSize == size)
            return k;
    }
    return -1;
}

juce::String toneResourceId (int tone)
{
    const auto& row = toneRecord (tone);
    const auto k = embeddedResourceIndexOf (row.profileJson, row.profileJsonSize);
    if (k < 0)
        return {};
    // Only the last extension goes: "a.b.json" gives "a.b".
    return juce::String::fromUTF8 (VevudururResources::embeddedResourceFiles[k]).upToLastOccurrenceOf (".", false, false);
}

int effectiveTranspose (bool songMode, int currentTone, float transposeValue) noexcept
{
    const auto base = songMode ? toneRecord (currentTone).builtInTranspose : 0;
    // The sum is clamped, not its parts: built-in -2 with 3.4 gives 1, while built-in 5 with 9
    // gives 14 and is held at 12.
    return juce::jlimit (-12, 12, base + juce::roundToInt (transposeValue));
}
