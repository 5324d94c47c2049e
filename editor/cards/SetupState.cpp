#include "editor/cards/SetupState.h"

#include "cloud/Utf8Bytes.h"

#include <cmath>

namespace setupState
{
juce::File file()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Vevudurur/setup.json");
}

namespace
{
// The framework's number readers accumulate digits without an overflow check (integers in
// 64 bits, exponents in 32), so a run of more than 9 digits counts as damage.
bool hasOverlongNumber (const juce::String& text)
{
    int run = 0;
    for (auto c : text)
        if ((run = juce::CharacterFunctions::isDigit (c) ? run + 1 : 0) > 9)
            return true;
    return false;
}
} // namespace

int readGuideVersion (const void* data, size_t size)
{
    // The guide writes 18 bytes; anything past 4 KiB is damage, and the cap also bounds how
    // deep the framework's parser can recurse. Invalid UTF-8 or zero bytes decode to nothing.
    if (size > 4096)
        return 0;
    const auto content = vevudururCloud::decodeUtf8 (juce::MemoryBlock (data, size));
    if (content.isEmpty() || hasOverlongNumber (content))
        return 0;
    const auto version = juce::JSON::parse (content).getProperty ("guideVersion", 0);
    // Through a clamped double: a huge number in someone's file must not overflow an int.
    const double value = version.isString() ? version.toString().getDoubleValue() : (double) version;
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e9, 1.0e9, value) : 0;
}
} // namespace setupState
