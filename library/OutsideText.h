#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Text and JSON that come from outside (disk, network, browser). JUCE 7's own UTF-8 check lets
// overlong and other malformed forms through, after which its string functions can step past
// their buffers; its JSON parser recurses once per nesting level and accumulates numbers
// without an overflow check. Everything read from outside passes through here first.
namespace outsideText
{
// The bytes as text when they are well-formed UTF-8 (RFC 3629: shortest forms only, no
// surrogates, nothing above U+10FFFF, no character cut short) without a zero byte; otherwise
// an empty text.
juce::String decodeUtf8 (const void* data, size_t size);

// What a reader lets through to the parser. Digits are counted in runs: the integer part
// (accumulated into 64 bits, so more than 18 digits may overflow), the fraction and the
// exponent (accumulated into 32 bits, so more than 9 may overflow). A reader that later
// converts texts to numbers can have the digits inside quoted texts counted as well.
struct JsonLimits
{
    int maximumDepth;
    int maximumIntegerDigits = 18;
    int maximumFractionDigits = std::numeric_limits<int>::max();
    int maximumExponentDigits = 9;
    bool countDigitsInTexts = false;
};

// The parsed document, or a void var when the text breaks a limit, holds a minus sign not
// followed by a digit (which JUCE would read as a number made of the next character) or is
// not JSON. Texts escaped as UTF-16 surrogate pairs read as the characters they stand for.
juce::var parseJson (const juce::String& text, const JsonLimits& limits);

// A parsed value as a number, the way juce::var converts it (a text is read from its start, after
// white space, and gives 0 when it holds no number), except that a text's number is read without
// the framework's unchecked exponent arithmetic: one too large for a double gives infinity.
double numberOf (const juce::var& value);
} // namespace outsideText
