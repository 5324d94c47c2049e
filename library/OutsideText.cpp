#include "library/OutsideText.h"

#include <locale.h>
#include <stdlib.h>

namespace outsideText
{
namespace
{
bool isContinuation (unsigned char byte) { return (byte & 0xc0) == 0x80; }

// Length of the well-formed sequence at `bytes` (at most `available` bytes), or 0.
size_t sequenceLength (const unsigned char* bytes, size_t available)
{
    const auto lead = bytes[0];
    if (lead >= 0x01 && lead <= 0x7f)
        return 1;
    // The second byte's range depends on the lead byte: it rules out overlong forms (E0, F0),
    // surrogates (ED) and code points past U+10FFFF (F4).
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    if (length == 0 || available < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (bytes[i]))
            return 0;
    return length;
}

enum class DigitRun { integer, fraction, exponent };

DigitRun runAfter (juce::juce_wchar previous, juce::juce_wchar beforePrevious)
{
    const auto isExponentMark = [] (juce::juce_wchar c) { return c == 'e' || c == 'E'; };
    if (isExponentMark (previous) || ((previous == '+' || previous == '-') && isExponentMark (beforePrevious)))
        return DigitRun::exponent;
    return previous == '.' ? DigitRun::fraction : DigitRun::integer;
}

// Quoted texts are skipped as the parser skips them: either quote mark opens one, and a
// backslash escapes the next character.
bool isSafeToParse (const juce::String& text, const JsonLimits& limits)
{
    int depth = 0, digits = 0, digitLimit = 0;
    juce::juce_wchar quote = 0, previous = 0, beforePrevious = 0;
    bool escaped = false, awaitingDigit = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (awaitingDigit && ! juce::CharacterFunctions::isWhitespace (c))
        {
            if (! juce::CharacterFunctions::isDigit (c))
                return false;
            awaitingDigit = false;
        }

        if (juce::CharacterFunctions::isDigit (c) && (quote == 0 || limits.countDigitsInTexts))
        {
            if (digits++ == 0)
            {
                const auto run = runAfter (previous, beforePrevious);
                digitLimit = run == DigitRun::exponent ? limits.maximumExponentDigits
                           : run == DigitRun::fraction ? limits.maximumFractionDigits
                                                       : limits.maximumIntegerDigits;
            }
            if (digits > digitLimit)
                return false;
        }
        else
            digits = 0;

        if (quote != 0)
        {
            if (! escaped && c == quote)
                quote = 0;
            escaped = ! escaped && c == '\\';
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '-')
            awaitingDigit = true;
        else if ((c == '[' || c == '{') && ++depth > limits.maximumDepth)
            return false;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;

        beforePrevious = previous;
        previous = c;
    }
    return ! awaitingDigit;
}

bool isHighSurrogate (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; }
bool isLowSurrogate (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; }

juce::String withSurrogatePairsJoined (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && ! isHighSurrogate (*p))
        ++p;
    if (p.isEmpty())
        return text;

    juce::String joined;
    joined.preallocateBytes (text.getNumBytesAsUTF8());
    for (p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (isHighSurrogate (c) && isLowSurrogate (*p))
            c = 0x10000 + ((c - 0xd800) << 10) + (p.getAndAdvance() - 0xdc00);
        joined += c;
    }
    return joined;
}

// JUCE's parser reads each \u escape as one character, so a character past U+FFFF that a
// writer (JUCE's own included) escaped as a surrogate pair would read as two surrogates and
// never equal itself again. Property names are left as they are.
void joinSurrogatePairs (juce::var& value)
{
    if (value.isString())
        value = withSurrogatePairsJoined (value.toString());
    else if (auto* array = value.getArray())
        for (auto& element : *array)
            joinSurrogatePairs (element);
    else if (auto* object = value.getDynamicObject())
    {
        auto& properties = object->getProperties();
        for (int i = 0; i < properties.size(); ++i)
            joinSurrogatePairs (*properties.getVarPointerAt (i));
    }
}
} // namespace

juce::String decodeUtf8 (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max())
        return {};
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size;)
    {
        const auto length = sequenceLength (bytes + i, size - i);
        if (length == 0)
            return {};
        i += length;
    }
    return juce::String::fromUTF8 (static_cast<const char*> (data), (int) size);
}

juce::var parseJson (const juce::String& text, const JsonLimits& limits)
{
    if (! isSafeToParse (text, limits))
        return {};
    auto document = juce::JSON::parse (text);
    joinSurrogatePairs (document);
    return document;
}

double numberOf (const juce::var& value)
{
    if (! value.isString())
        return (double) value;
    // Only what the framework would read: a sign, digits, a point and an exponent (no hex, no
    // "inf"); the C library then rounds, overflows to infinity and underflows to zero soundly.
    const auto text = value.toString().trimStart().initialSectionContainingOnly ("+-0123456789.eE").toStdString();
    const auto firstDigit = text.find_first_not_of ("+-");
    if (firstDigit > 1 || firstDigit == std::string::npos || text[firstDigit] == 'e' || text[firstDigit] == 'E')
        return 0.0;
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
    return strtod_l (text.c_str(), nullptr, cLocale);
}
} // namespace outsideText
