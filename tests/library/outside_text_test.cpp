// Text and JSON from outside: the strict UTF-8 decoder and the guarded JSON parser.
#include "cloud/LoopbackCallback.h"
#include "library/OutsideText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The length goes along with the pointer, so a zero byte inside the text reaches the decoder
// instead of ending the input.
juce::String decode (const std::string& bytes) { return outsideText::decodeUtf8 (bytes.data(), bytes.size()); }

// Builds expected text straight from a code point, so no UTF-8 decoding takes part in the
// expectation. It also makes single surrogates, which the escape test below needs.
juce::String character (juce::juce_wchar c) { return juce::String::charToString (c); }
} // namespace

// A bad sequence refuses the whole text, not just the bad part: "caf" followed by a lone C3 gives
// an empty string, not "caf". Limits are tested from both sides, as with ED 9F BF (U+D7FF,
// accepted) and ED A0 80 (U+D800, refused). C1 BF would decode to 0x7F, which fits in one byte, so
// it is overlong.
TEST (OutsideText, DecodesOnlyWellFormedUtf8)
{
    const struct
    {
        const char* what;
        // A std::string built from a bare literal stops at the first zero, so the zero-byte row
        // states its length of 3. A hex escape also takes in every hex digit after it, so plain
        // text right behind one must start with another character, such as the z in "a\x80z".
        std::string bytes;
        juce::String expected;
    } cases[] = {
        { "ASCII", "plain", "plain" },
        { "U+0080, the first two-byte form", "\xc2\x80", character (0x80) },
        { "U+07FF, the last two-byte form", "\xdf\xbf", character (0x7ff) },
        { "U+0800, the first three-byte form", "\xe0\xa0\x80", character (0x800) },
        { "U+D7FF, just below the surrogates", "\xed\x9f\xbf", character (0xd7ff) },
        { "U+E000, just above the surrogates", "\xee\x80\x80", character (0xe000) },
        { "U+FFFF, the last three-byte form", "\xef\xbf\xbf", character (0xffff) },
        { "U+10000, the first four-byte form", "\xf0\x90\x80\x80", character (0x10000) },
        { "U+10FFFF, the last code point", "\xf4\x8f\xbf\xbf", character (0x10ffff) },
        { "mixed text", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", "caf" + character (0xe9) + " " + character (0x20ac) + " " + character (0x1f3b8) },
        { "nothing", "", {} },
        { "a zero byte", std::string ("a\0b", 3), {} },
        { "an overlong zero (lead byte C0)", "a\xc0\x80", {} },
        { "an overlong two-byte form (lead byte C1)", "\xc1\xbf", {} },
        { "an overlong three-byte form", "\xe0\x9f\xbf", {} },
        { "an overlong four-byte form", "\xf0\x8f\xbf\xbf", {} },
        { "the first surrogate", "\xed\xa0\x80", {} },
        { "the last surrogate", "\xed\xbf\xbf", {} },
        { "U+110000, past the last code point", "\xf4\x90\x80\x80", {} },
        { "lead byte F5", "\xf5\x80\x80\x80", {} },
        { "byte FF", "a\xff", {} },
        { "a stray continuation byte", "a\x80z", {} },
        { "a two-byte form cut at the end", "caf\xc3", {} },
        { "a three-byte form cut at the end", "\xe2\x82", {} },
        { "a four-byte form cut at the end", "\xf0\x9f\x8e", {} },
        { "a three-byte form cut by ASCII", "\xe2\x82z", {} },
        { "a four-byte form cut by a lead byte", "\xf0\x9f\xc3\xa9", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (decode (c.bytes), c.expected) << c.what;
}

// A request whose overlong forms JUCE's own check lets through, after which the callback check
// used to write past a string's buffer.
TEST (OutsideText, AnOverlongCallbackRequestIsRefused)
{
    // The seed is read from the source tree, so the test fails, rather than skips, when this
    // variable is not set.
    const char* root = std::getenv ("VEV_SOURCE_DIR");
    ASSERT_NE (root, nullptr);
    juce::MemoryBlock bytes;
    // Loading has to be asserted: a missing file would leave the block empty, and both
    // expectations below would then hold without testing anything.
    ASSERT_TRUE (juce::File (root).getChildFile ("tests/fuzz/callback_seeds/overlong-utf8.txt").loadFileAsData (bytes));
    const auto request = outsideText::decodeUtf8 (bytes.getData(), bytes.getSize());
    EXPECT_TRUE (request.isEmpty());
    // The parser receives the decoder's empty text, so this checks that a refused request yields
    // neither a code nor "!denied".
    EXPECT_TRUE (vevudururCloud::parseLoopbackCallback (request, "tanOpQrS", 53117).isEmpty());
}

TEST (OutsideText, ParsesOnlyJsonWithinItsLimits)
{
    // Brackets are balanced, nested (2) being "[[]]", so nested (5) alone can fail only for its
    // depth.
    const auto nested = [] (int depth) { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };
    // Sets the depth alone; the number limits keep their defaults, which the rows below pin at 18
    // integer digits and 9 exponent digits.
    const outsideText::JsonLimits defaults { 4 };
    // After the depth come the most integer, fraction and exponent digits. "-123.45e+6" has 3, 2
    // and 1, exactly at the limits, because signs are not counted.
    const outsideText::JsonLimits shortNumbers { 4, 3, 2, 1, false };
    // The last flag applies the digit limits inside quoted texts too: "123.456e789" fits with 3, 3
    // and 3, while "a1234" has a run of 4.
    const outsideText::JsonLimits numbersInTexts { 4, 3, 3, 3, true };
    const struct
    {
        const char* what;
        juce::String text;
        // Held by reference, so the limits objects above must outlive the table.
        const outsideText::JsonLimits& limits;
        bool parses;
    } cases[] = {
        { "nesting at the limit", nested (4), defaults, true },
        { "nesting past the limit", nested (5), defaults, false },
        { "closing brackets first do not earn depth", "]]]]" + nested (5), defaults, false },
        { "brackets in a double-quoted text", "[\"[[[[[{{{{\"]", defaults, true },
        { "brackets in a single-quoted text", "['[[[[[{{{{']", defaults, true },
        { "an escaped quote keeps the text open", "[\"\\\"[[[[[\"]", defaults, true },
        { "a double quote inside a single-quoted text opens nothing", "['\"', " + nested (5) + "]", defaults, false },
        { "a single quote inside a double-quoted text opens nothing", "[\"'\", " + nested (5) + "]", defaults, false },
        { "an 18-digit integer", "[-123456789012345678]", defaults, true },
        { "a 19-digit integer", "[1234567890123456789]", defaults, false },
        { "a 19-digit integer before a fraction", "[1234567890123456789.5]", defaults, false },
        { "a long fraction", "[0.123456789012345678901234567890]", defaults, true },
        { "a 9-digit exponent", "[1e-999999999, 2E+999999999]", defaults, true },
        { "a 10-digit exponent", "[1.5e1234567890]", defaults, false },
        { "a 10-digit signed exponent", "[1.5E-1234567890]", defaults, false },
        { "long digit runs in texts", "[\"12345678901234567890e12345678901\"]", defaults, true },
        { "numbers within the caller's limits", "[-123.45e+6]", shortNumbers, true },
        { "an integer past the caller's limit", "[1234]", shortNumbers, false },
        { "a fraction past the caller's limit", "[1.234]", shortNumbers, false },
        { "an exponent past the caller's limit", "[1e-23]", shortNumbers, false },
        { "digits within the limit in a text", "[\"123.456e789\"]", numbersInTexts, true },
        { "digits past the limit in a text", "[\"a1234\"]", numbersInTexts, false },
        { "a minus before white space and a digit", "[- 1]", defaults, true },
        { "a minus before a letter", "[-x]", defaults, false },
        { "a minus before a quote", "[-\"5\"]", defaults, false },
        { "a minus before another", "[--5]", defaults, false },
        { "a minus at the end", "[-", defaults, false },
        { "a minus in a text", "[\"-x\"]", defaults, true },
        { "not JSON", "not JSON", defaults, false },
    };
    // A refusal shows as a void var. A bare null would read as void too, so an accepted row needs
    // a top-level value other than null.
    for (const auto& c : cases)
        EXPECT_EQ (! outsideText::parseJson (c.text, c.limits).isVoid(), c.parses) << c.what;
}

// A character past U+FFFF comes back from JUCE's own writer, which escapes it as a surrogate pair.
TEST (OutsideText, EscapedSurrogatePairsReadAsOneCharacter)
{
    // U+1F3B8 less 0x10000 is 0xF3B8. Its upper ten bits, 0x3C, give D83C and its lower ten,
    // 0x3B8, give DFB8, the pair spelled out further down.
    const auto guitar = character (0x1f3b8);
    const auto document = outsideText::parseJson (juce::JSON::toString (juce::Array<juce::var> { guitar, "a" + guitar + "b" }), { 4 });
    ASSERT_TRUE (document.isArray());
    EXPECT_EQ (document[0].toString(), guitar);
    EXPECT_EQ (document[1].toString(), "a" + guitar + "b");

    const auto nested = outsideText::parseJson (R"({"k": [{"v": "\ud83c\udfb8"}], "lone": "x\ud83cy", "reversed": "\udfb8\ud83c"})", { 4 });
    EXPECT_EQ (nested["k"][0]["v"].toString(), guitar);
    // Only a high surrogate directly followed by a low one is joined; a lone half, or two halves
    // in the wrong order, stay as separate characters.
    EXPECT_EQ (nested["lone"].toString(), "x" + character (0xd83c) + "y");
    EXPECT_EQ (nested["reversed"].toString(), character (0xdfb8) + character (0xd83c));
}

// Texts read as numbers the way juce::var reads them, but exponents of any length and numbers too
// large for a double stay defined (the framework's own reader overflows an int on them).
TEST (OutsideText, NumbersInTextsReadSafely)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Reading skips leading spaces and stops at the first character that cannot continue the
    // number, so "  -12.5 dB" gives -12.5 and "0x10" gives the 0 before the x. Text with no
    // leading number gives 0. A 1 with 400 zeros is past the largest double, about 1.8e308, and
    // becomes infinity.
    const struct { juce::var value; double expected; } cases[] = {
        { 2.5, 2.5 },
        { 7, 7.0 },
        { "  -12.5 dB", -12.5 },
        { "+3e2", 300.0 },
        { ".5", 0.5 },
        { "1e99999999999999999999", infinity },
        { "-1e99999999999999999999", -infinity },
        { "1e-99999999999999999999", 0.0 },
        { "1" + juce::String::repeatedString ("0", 400), infinity },
        { "0x10", 0.0 },
        { "inf", 0.0 },
        { "nan", 0.0 },
        { "e5", 0.0 },
        { "--5", 0.0 },
        { "", 0.0 },
        { "dB", 0.0 },
    };
    // Exact comparison works for the infinities, where a tolerance would subtract them and get
    // NaN. A NaN result would fail its row, since NaN equals nothing.
    for (const auto& c : cases)
        EXPECT_EQ (outsideText::numberOf (c.value), c.expected) << c.value.toString();
}
