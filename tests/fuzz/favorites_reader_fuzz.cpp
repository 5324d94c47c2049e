// libFuzzer target for the favourites file reader. Whatever the bytes, the reader either refuses
// them and leaves the list as it was, or gives distinct non-empty keys that read back the same
// after being written out.
#include "library/FavoritesFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The road of File::loadFileAsString: a stream read whole into a buffer that ends in a zero
    // byte, then decoded (byte-order marks, UTF-16).
    const auto text = juce::MemoryInputStream (data, size, false).readEntireStreamAsString();
    const juce::StringArray untouched ("untouched");
    auto keys = untouched;
    if (parseFavorites (text, keys).failed())
    {
        if (keys != untouched)
            std::abort();
        return 0;
    }
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].isEmpty() || keys.indexOf (keys[i]) != i)
            std::abort();

    juce::StringArray again;
    if (parseFavorites (favoritesText (keys), again).failed() || again != keys)
        std::abort();
    return 0;
}
