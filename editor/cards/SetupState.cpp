#include "editor/cards/SetupState.h"

#include <cmath>
#include <cstring>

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
    // Invalid UTF-8 would have the framework's strings read past their end; its check stops
    // at a zero byte, so zero bytes count as damage too.
    const auto* text = static_cast<const char*> (data);
    if (size == 0 || size > 65536 || std::memchr (text, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return 0;
    const auto content = juce::String::fromUTF8 (text, (int) size);
    if (hasOverlongNumber (content))
        return 0;
    const auto version = juce::JSON::parse (content).getProperty ("guideVersion", 0);
    // Through a clamped double: a huge number in someone's file must not overflow an int.
    const double value = version.isString() ? version.toString().getDoubleValue() : (double) version;
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e9, 1.0e9, value) : 0;
}
} // namespace setupState
