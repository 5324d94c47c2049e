// The pieces of the sign-in that need no service: tokens and PKCE, the callback check, the
// reply readers, the text decoding and the settings' address rules.
#include "cloud/Base64Url.h"
#include "cloud/LoopbackCallback.h"
#include "cloud/Pkce.h"
#include "cloud/ServiceReplies.h"
#include "cloud/ServiceSettings.h"
#include "cloud/Utf8Bytes.h"

#include <gtest/gtest.h>

using vevudururCloud::Connection;

namespace
{
const juce::String state = "Sx1-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789ab";
// The Host lines below spell this number out, so the two must change together.
constexpr int port = 53117;

// The headers argument brings its own line ends. An empty one leaves a request with no Host line,
// and a longer one can add lines before Accept.
juce::String callback (const juce::String& target, const juce::String& headers = "Host: 127.0.0.1:53117\r\n")
{
    return "GET " + target + " HTTP/1.1\r\n" + headers + "Accept: text/html\r\n\r\n";
}
} // namespace

TEST (Pkce, Rfc7636AppendixBVector)
{
    // The S256 challenge is the SHA-256 of the verifier's ASCII characters, written as Base64 with
    // the URL alphabet and no padding. The 32-byte hash gives 43 characters.
    EXPECT_EQ (vevudururCloud::pkceChallengeFor ("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
               "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST (Pkce, RandomTokensAreUrlSafe43CharactersAndDiffer)
{
    const auto first = vevudururCloud::makeRandomToken();
    const auto second = vevudururCloud::makeRandomToken();
    EXPECT_TRUE (vevudururCloud::isBase64UrlToken (first)) << first;
    EXPECT_TRUE (vevudururCloud::isBase64UrlToken (second)) << second;
    EXPECT_NE (first, second);

    // Bytes that standard Base64 writes with "+", "/" and "=".
    const unsigned char awkward[32] = { 0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff,
                                        0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb,
                                        0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff, 0xbf, 0xfb, 0xff };
    // Each fb ff bf splits into the six-bit values 62, 63, 62, 63, which become "-_-_". Ten such
    // groups give 40 characters; the two bytes left over, fb ff, give 62, 63 and 60, which is
    // "-_8", with the "=" left off. That makes 21 pairs and an "8", 43 characters in all.
    EXPECT_EQ (vevudururCloud::base64UrlEncode (awkward, sizeof (awkward)), juce::String::repeatedString ("-_", 21) + "8");
}

TEST (Pkce, TokenShape)
{
    // The refused texts ending in "=", "+", "/" and "é" are also 43 characters long, so they fail
    // on their last character and not on the length. The second accepted text holds both ends of
    // each letter and digit range, 8 + 35 = 43.
    const struct
    {
        juce::String text;
        bool valid;
    } cases[] = {
        { juce::String::repeatedString ("a", 43), true },
        { "AZaz09-_" + juce::String::repeatedString ("x", 35), true },
        { juce::String::repeatedString ("a", 42), false },
        { juce::String::repeatedString ("a", 44), false },
        { juce::String::repeatedString ("a", 42) + "=", false },
        { juce::String::repeatedString ("a", 42) + "+", false },
        { juce::String::repeatedString ("a", 42) + "/", false },
        { juce::String::repeatedString ("a", 42) + juce::String::charToString (0xe9), false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vevudururCloud::isBase64UrlToken (c.text), c.valid) << c.text;
}

TEST (LoopbackCallback, ChecksEveryPartOfTheRequest)
{
    const auto code = "4/0Ab" + juce::String::repeatedString ("c", 40);
    const auto good = "/?state=" + state + "&code=" + code;
    // The parser has three outcomes: the code, "!denied" for an error parameter with the right
    // state, and an empty string for a refusal. An error counts by being present, even with no
    // value. One wrong state differs only in the case of its last letter, so the comparison must
    // be exact. A code may have up to 2047 characters, and a repeated state or Host line is
    // refused even when both copies agree.
    const struct
    {
        const char* what;
        juce::String request;
        juce::String expected;
    } cases[] = {
        { "the callback", callback (good), code },
        { "parameters in either order", callback ("/?code=" + code + "&state=" + state), code },
        { "host name in any case", callback (good, "hOsT: 127.0.0.1:53117\r\n"), code },
        { "an error with the right state", callback ("/?state=" + state + "&error=access_denied"), "!denied" },
        { "an empty error", callback ("/?error=&state=" + state), "!denied" },
        { "an error with a wrong state", callback ("/?state=x&error=access_denied"), {} },
        { "code twice", callback (good + "&code=other"), {} },
        { "state twice", callback (good + "&state=" + state), {} },
        { "state missing", callback ("/?code=" + code), {} },
        { "a wrong state", callback ("/?state=" + state.dropLastCharacters (1) + "B&code=" + code), {} },
        { "an empty code", callback ("/?state=" + state + "&code="), {} },
        { "no code", callback ("/?state=" + state), {} },
        { "a code of 2047 characters", callback ("/?state=" + state + "&code=" + juce::String::repeatedString ("c", 2047)),
          juce::String::repeatedString ("c", 2047) },
        { "a code of 2048 characters", callback ("/?state=" + state + "&code=" + juce::String::repeatedString ("c", 2048)), {} },
        { "another port in the Host line", callback (good, "Host: 127.0.0.1:53118\r\n"), {} },
        { "another host in the Host line", callback (good, "Host: localhost:53117\r\n"), {} },
        { "two Host lines", callback (good, "Host: 127.0.0.1:53117\r\nHost: 127.0.0.1:53117\r\n"), {} },
        { "a second, foreign Host line", callback (good, "Host: 127.0.0.1:53117\r\nHost: evil.example:80\r\n"), {} },
        { "no Host line", callback (good, {}), {} },
        { "a target without \"/?\"", callback ("/callback?state=" + state + "&code=" + code), {} },
        { "a POST", "POST " + good + " HTTP/1.1\r\nHost: 127.0.0.1:53117\r\n\r\n", {} },
        { "HTTP/1.0", "GET " + good + " HTTP/1.0\r\nHost: 127.0.0.1:53117\r\n\r\n", {} },
        { "four tokens in the request line", "GET " + good + " HTTP/1.1 x\r\nHost: 127.0.0.1:53117\r\n\r\n", {} },
        { "no end of the header", "GET " + good + " HTTP/1.1\r\nHost: 127.0.0.1:53117\r\n", {} },
        { "8193 bytes", callback (good, "Host: 127.0.0.1:53117\r\nX-Pad: " + juce::String::repeatedString ("p", 8193) + "\r\n"), {} },
        { "an empty request", {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vevudururCloud::parseLoopbackCallback (c.request, state, port), c.expected) << c.what;

    // The 8192-byte limit itself is allowed.
    auto request = callback (good, "Host: 127.0.0.1:53117\r\nX-Pad: ");
    // Without padding the request has 168 bytes, so 8192 - 168 = 8024 letters go in. The size is
    // read before the assignment changes the text. The X-Pad line has no line end of its own, so
    // the Accept text that callback() adds becomes the end of its value.
    request = request.replace ("X-Pad: ", "X-Pad: " + juce::String::repeatedString ("p", 8192 - (int) request.getNumBytesAsUTF8()));
    ASSERT_EQ (request.getNumBytesAsUTF8(), 8192u);
    EXPECT_EQ (vevudururCloud::parseLoopbackCallback (request, state, port), code);
}

TEST (Utf8Bytes, DecodesWholeTextAndRefusesBrokenText)
{
    // A refusal gives an empty string, the same as empty input. Nothing is repaired or cut short:
    // one bad byte loses the whole text.
    const struct
    {
        const char* what;
        // Carries its own length, so the text with a zero byte in the middle keeps all 3 bytes; a
        // plain C string would end after the "a".
        std::string bytes;
        juce::String expected;
    } cases[] = {
        { "ASCII", "plain", "plain" },
        { "two- and three-byte characters", "caf\xc3\xa9 \xe2\x82\xac", juce::String::fromUTF8 ("caf\xc3\xa9 \xe2\x82\xac") },
        { "a character cut at the end", "caf\xc3", {} },
        { "a stray continuation byte", "a\x80z", {} },
        { "a zero byte", std::string ("a\0b", 3), {} },
        { "nothing", "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vevudururCloud::decodeUtf8 (juce::MemoryBlock (c.bytes.data(), c.bytes.size())), c.expected) << c.what;
}

namespace
{
const juce::String readyHealth = "{\"service\": \"vevudurur-api\", \"database\": true, \"status\": \"foundation_ready\", "
                                 "\"version\": \"1.4.0\", \"customer_features_enabled\": false}";

// The ready reply with one piece of it replaced.
juce::String healthWith (const juce::String& piece, const juce::String& replacement)
{
    // A piece that is not found would leave the reply unchanged, and a case that expects a
    // connection would then pass without testing its change. jassert reports this in debug builds
    // only.
    jassert (readyHealth.contains (piece));
    return readyHealth.replace (piece, replacement);
}

// The ready reply padded to exactly the given number of bytes.
juce::String healthOfSize (int bytes)
{
    // Reopens the object to add one more key. The 2 stands for the closing quote and brace: with a
    // prefix of 141 characters, 8192 bytes take 8049 letters. Counting characters as bytes holds
    // only because the text is ASCII.
    const auto prefix = readyHealth.dropLastCharacters (1) + ", \"pad\": \"";
    return prefix + juce::String::repeatedString ("p", bytes - (int) prefix.length() - 2) + "\"}";
}
} // namespace

TEST (ServiceReplies, HealthReplyShowsAReadyServiceOnlyWhenEveryKeyPasses)
{
    // Extra keys are allowed, but their numbers are limited by digits: a run of 18 passes and 19
    // does not, an exponent of 4 digits passes and 5 does not. The 18-digit case has one more
    // digit after the point, so the two sides are not added together. In the string case an
    // escaped quote comes before the brackets and digits, so a check that ended the string there
    // would count them. The features flag must be a boolean, though either value will do.
    const struct
    {
        const char* what;
        Connection::Response response;
        bool connected;
    } cases[] = {
        { "a ready service", { 200, readyHealth, false }, true },
        { "features enabled", { 200, healthWith ("enabled\": false", "enabled\": true"), false }, true },
        { "another service", { 200, healthWith ("vevudurur-api", "other-api"), false }, false },
        { "the database as a string", { 200, healthWith ("\"database\": true", "\"database\": \"true\""), false }, false },
        { "the database down", { 200, healthWith ("\"database\": true", "\"database\": false"), false }, false },
        { "not ready yet", { 200, healthWith ("foundation_ready", "starting"), false }, false },
        { "an empty version", { 200, healthWith ("\"1.4.0\"", "\"\""), false }, false },
        { "a numeric version", { 200, healthWith ("\"1.4.0\"", "14"), false }, false },
        { "no features flag", { 200, healthWith (", \"customer_features_enabled\": false", ""), false }, false },
        { "the features flag as a string", { 200, healthWith ("enabled\": false", "enabled\": \"no\""), false }, false },
        { "503", { 503, readyHealth, false }, false },
        { "no answer", { 0, {}, false }, false },
        { "too large", { 200, {}, true }, false },
        { "not JSON", { 200, "<html>ready</html>", false }, false },
        { "an array", { 200, "[" + readyHealth + "]", false }, false },
        { "deeply nested", { 200, juce::String::repeatedString ("[", 100000), false }, false },
        { "a 19-digit number", { 200, healthWith ("}", ", \"n\": 1234567890123456789}"), false }, false },
        { "a 5-digit exponent", { 200, healthWith ("}", ", \"n\": 1.5E+43033}"), false }, false },
        { "a 4-digit exponent", { 200, healthWith ("}", ", \"n\": 1e-4303}"), false }, true },
        { "an 18-digit number", { 200, healthWith ("}", ", \"n\": -123456789012345678.5e3}"), false }, true },
        { "digits and brackets in strings", { 200, healthWith ("\"1.4.0\"", "\"\\\"[[[[[[[[[[[[[[[[[[12345678901234567890\""), false }, true },
        { "8192 bytes", { 200, healthOfSize (8192), false }, true },
        { "8193 bytes", { 200, healthOfSize (8193), false }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vevudururCloud::parseHealthResponse (c.response).connected, c.connected) << c.what;
}

TEST (ServiceReplies, SignInRepliesNeedTheirKeysInShape)
{
    const auto token = juce::String::repeatedString ("t", 43);
    const auto challengeReply = [&] (const juce::String& client, const juce::String& challenge, const juce::String& nonce)
    { return Connection::Response { 200, "{\"client_id\": \"" + client + "\", \"challenge\": \"" + challenge + "\", \"nonce\": \"" + nonce + "\"}", false }; };

    // The nonce differs from the challenge in its first letter, so a reader that mixed up the two
    // would be noticed. Both are 43 characters long.
    const auto challenge = vevudururCloud::readSignInChallenge (challengeReply ("app", token, "n" + token.substring (1)), "app");
    ASSERT_TRUE (challenge.has_value());
    EXPECT_EQ (challenge->challenge, token);
    EXPECT_EQ (challenge->nonce, "n" + token.substring (1));

    // In turn: another client id, a challenge of 44 characters, a nonce of 43 characters ending in
    // "=", and an empty client id, which is refused even though both sides agree.
    EXPECT_FALSE (vevudururCloud::readSignInChallenge (challengeReply ("other", token, token), "app"));
    EXPECT_FALSE (vevudururCloud::readSignInChallenge (challengeReply ("app", token + "t", token), "app"));
    EXPECT_FALSE (vevudururCloud::readSignInChallenge (challengeReply ("app", token, token.substring (1) + "="), "app"));
    EXPECT_FALSE (vevudururCloud::readSignInChallenge (challengeReply ("", token, token), ""));
    auto refused = challengeReply ("app", token, token);
    refused.status = 201;
    EXPECT_FALSE (vevudururCloud::readSignInChallenge (refused, "app"));

    EXPECT_EQ (vevudururCloud::readAccessToken ({ 200, "{\"access_token\": \"" + token + "\"}", false }), token);
    // A refused reply gives an empty string here, where the challenge reader gives an empty
    // optional.
    EXPECT_EQ (vevudururCloud::readAccessToken ({ 200, "{\"access_token\": \"" + token + "=\"}", false }), "");
    EXPECT_EQ (vevudururCloud::readAccessToken ({ 401, "{\"access_token\": \"" + token + "\"}", false }), "");
    EXPECT_EQ (vevudururCloud::readAccessToken ({ 200, {}, true }), "");

    EXPECT_EQ (vevudururCloud::readAccountEmail ({ 200, "{\"email\": \"player@example.com\"}", false }), "player@example.com");
    EXPECT_EQ (vevudururCloud::readAccountEmail ({ 200, "{\"email\": 7}", false }), "");
    EXPECT_EQ (vevudururCloud::readAccountEmail ({ 403, "{\"email\": \"player@example.com\"}", false }), "");
}

TEST (ServiceSettings, OnlyHttpsOrTheLoopbackTestAddressIsUsed)
{
    const struct
    {
        juce::String base;
        bool used;
    } bases[] = {
        { "https://api.vevudurur.com", true },
        { "https://api.vevudurur.com:8443", true },
        { "https://127.0.0.1:8443", true },
        { "http://127.0.0.1:8080", true },
        { "http://api.vevudurur.com", false },
        { "http://127.0.0.1", false },
        { "http://127.0.0.1:0", false },
        { "http://127.0.0.1:65536", false },
        { "http://127.0.0.1:80/", false },
        { "http://localhost:8080", false },
        { "https://api.vevudurur.com/", false },
        { "https://api.vevudurur.com/v2", false },
        { "https://user@api.vevudurur.com", false },
        { "https://api.vevudurur.com:", false },
        { "https://", false },
        { "https://$(reboot)", false },
        { "ftp://api.vevudurur.com", false },
        { "", false },
    };
    // A refused base comes back as an empty string, not as a corrected one. The other two
    // arguments stay valid, so the outcome depends on the base alone.
    for (const auto& b : bases)
        EXPECT_EQ (vevudururCloud::ServiceSettings::fromValues (b.base, "id", "https://accounts.google.com/o/oauth2/v2/auth").serviceBase,
                   b.used ? b.base : juce::String())
            << b.base;

    // Unlike the service base, the endpoint needs a path. A quote or a backtick in it is refused
    // even after a good host, and the loopback exception for http holds here too.
    const struct
    {
        juce::String endpoint;
        bool used;
    } endpoints[] = {
        { "https://accounts.google.com/o/oauth2/v2/auth", true },
        { "http://127.0.0.1:8080/o/oauth2/v2/auth", true },
        { "http://accounts.google.com/o/oauth2/v2/auth", false },
        { "https://accounts.google.com", false },
        { "https://accounts.google.com/a\"b", false },
        { "https://accounts.google.com/`reboot`", false },
    };
    for (const auto& e : endpoints)
        EXPECT_EQ (vevudururCloud::ServiceSettings::fromValues ("https://a.example", "id", e.endpoint).authorizationEndpoint,
                   e.used ? e.endpoint : juce::String())
            << e.endpoint;
}
