#pragma once

#include "library/OutsideText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// Reading JSON that comes from disk. Numbers convert the way juce::var converts them (text is
// read as a number, 0 when it holds none), but without the undefined exponent arithmetic and
// float-to-integer casts that a damaged file could otherwise provoke.
namespace storedJson
{
// Parses stored bytes as UTF-8 JSON text, up to the first zero byte. Bytes that are not UTF-8,
// and documents nested deeper than 64 (a damaged file of a million brackets would exhaust the
// parser's stack), parse as nothing.
inline juce::var parse (const void* data, size_t size)
{
    if (data == nullptr)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    const auto text = outsideText::decodeUtf8 (bytes, (size_t) (std::find (bytes, bytes + size, '\0') - bytes));
    return outsideText::parseJson (text, { 64 });
}

// False when the value, read as a float, is not finite.
inline bool readFiniteFloat (const juce::var& value, float& result)
{
    const double number = outsideText::numberOf (value);
    if (! std::isfinite (number) || std::abs (number) > (double) FLT_MAX)
        return false;
    result = (float) number;
    return true;
}

// Truncated like the var's own conversion and clamped into int; `fallback` when the value is
// absent or not a finite number.
inline int readInteger (const juce::var& value, int fallback)
{
    if (value.isVoid() || value.isUndefined())
        return fallback;
    const double number = outsideText::numberOf (value);
    if (! std::isfinite (number))
        return fallback;
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

inline bool readBool (const juce::var& value, bool fallback)
{
    return value.isVoid() || value.isUndefined() ? fallback : readInteger (value, 0) != 0;
}
} // namespace storedJson
