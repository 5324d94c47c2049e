// libFuzzer target for the favourites file reader. Whatever the bytes, the reader either refuses
// them and leaves the list as it was, or gives distinct non-empty keys that read back the same
// after being written out.
#include "library/FavoritesFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::StringArray untouched ("untouched");
    auto keys = untouched;
    if (parseFavorites (juce::MemoryBlock (data, size), keys).failed())
    {
        if (keys != untouched)
            std::abort();
        return 0;
    }
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].isEmpty() || keys.indexOf (keys[i]) != i)
            std::abort();

    juce::StringArray again;
    const auto written = favoritesText (keys);
    if (parseFavorites (juce::MemoryBlock (written.toRawUTF8(), written.getNumBytesAsUTF8()), again).failed() || again != keys)
        std::abort();
    return 0;
}
