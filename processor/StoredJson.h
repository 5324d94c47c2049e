#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// Reading JSON that comes from disk. Numbers convert the way juce::var converts them (text is
// read as a number, 0 when it holds none), but without the undefined float-to-integer casts that
// a damaged file could otherwise provoke.
namespace storedJson
{
// Parses stored bytes as UTF-8 JSON text, up to the first zero byte. JUCE's parser walks its
// text without bounds, so bytes that are not UTF-8 (which JUCE copies unchecked) would lead it
// past the end, and it recurses once per nesting level, so a damaged file of a million brackets
// would exhaust the stack: both parse as nothing.
inline juce::var parse (const void* data, size_t size)
{
    if (data == nullptr)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    size = (size_t) (std::find (bytes, bytes + size, '\0') - bytes);
    if (size > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
        return {};

    constexpr int maximumDepth = 64;
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        if (inString)
        {
            inString = escaped || c != '"';
            escaped = ! escaped && c == '\\';
        }
        else if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > maximumDepth)
            return {};
        else if (c == ']' || c == '}')
            --depth;
    }
    return juce::JSON::parse (juce::String::fromUTF8 (bytes, (int) size));
}

// False when the value, read as a float, is not finite.
inline bool readFiniteFloat (const juce::var& value, float& result)
{
    const double number = value.isString() ? value.toString().getDoubleValue() : (double) value;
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
    const double number = value.isString() ? value.toString().getDoubleValue() : (double) value;
    if (! std::isfinite (number))
        return fallback;
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

inline bool readBool (const juce::var& value, bool fallback)
{
    return value.isVoid() || value.isUndefined() ? fallback : readInteger (value, 0) != 0;
}
} // namespace storedJson
