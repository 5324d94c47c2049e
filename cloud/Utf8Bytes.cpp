/*
 * Decodes a block only when every test passes; the size tests come first because the later ones
 * rely on a non-empty block and a size that fits an int.
 */
#include "cloud/Utf8Bytes.h"

#include <cstring>

namespace vevudururCloud
{
juce::String decodeUtf8 (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max() || std::memchr (data, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return {};
    return juce::String::fromUTF8 (data, (int) size);
}
} // namespace vevudururCloud
