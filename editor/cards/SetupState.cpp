#include "editor/cards/SetupState.h"

#include "library/OutsideText.h"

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
// 64 bits, exponents in 32), and the version may be a text read as a number: a run of more
// than 9 digits anywhere counts as damage. The guide writes 18 bytes; anything past 4 KiB is
// damage, and that cap also bounds the nesting.
constexpr size_t byteCap = 4096;
constexpr outsideText::JsonLimits stateLimits { (int) byteCap, 9, 9, 9, true };
} // namespace

int readGuideVersion (const void* data, size_t size)
{
    // Invalid UTF-8 or zero bytes decode to nothing.
    if (size > byteCap)
        return 0;
    const auto version = outsideText::parseJson (outsideText::decodeUtf8 (data, size), stateLimits).getProperty ("guideVersion", 0);
    // Through a clamped double: a huge number in someone's file must not overflow an int.
    const double value = outsideText::numberOf (version);
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e9, 1.0e9, value) : 0;
}
} // namespace setupState
