#include "cloud/ServiceReplies.h"

#include "cloud/Base64Url.h"

namespace vevudururCloud
{
namespace
{
constexpr int healthByteCap = 8192;

// The replies are flat objects with short numbers. JUCE's JSON parser recurses once per
// nesting level and reads integers and exponents without an overflow check, so a reply
// nested deeper than any real one, with an integer part of more than 18 digits or an
// exponent of more than 4, is refused before it reaches the parser. Brackets and digits
// inside strings do not count.
bool isSafeToParse (const juce::String& text)
{
    constexpr int maxDepth = 16;
    constexpr int maxDigits = 18;
    constexpr int maxExponentDigits = 4;
    int depth = 0, digits = 0, digitLimit = maxDigits;
    bool inString = false, escaped = false;
    juce::juce_wchar previous = 0, beforePrevious = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            inString = escaped || c != '"';
            escaped = ! escaped && c == '\\';
        }
        else if (juce::CharacterFunctions::isDigit (c))
        {
            if (digits++ == 0)
            {
                const auto isExponentMark = [] (juce::juce_wchar mark) { return mark == 'e' || mark == 'E'; };
                const bool exponent = isExponentMark (previous) || ((previous == '+' || previous == '-') && isExponentMark (beforePrevious));
                digitLimit = exponent ? maxExponentDigits : maxDigits;
            }
            if (digits > digitLimit)
                return false;
        }
        else
        {
            digits = 0;
            if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
            {
                if (++depth > maxDepth)
                    return false;
            }
            else if (c == ']' || c == '}')
                depth = juce::jmax (0, depth - 1);
        }
        beforePrevious = previous;
        previous = c;
    }
    return true;
}

// The reply's JSON object when it answered 200 within its cap; otherwise a void var.
juce::var readObject (const Connection::Response& response)
{
    if (response.status != 200 || response.tooLarge || ! isSafeToParse (response.body))
        return {};
    const auto parsed = juce::JSON::parse (response.body);
    return parsed.isObject() ? parsed : juce::var();
}

juce::String stringProperty (const juce::var& object, const char* name)
{
    const auto value = object.getProperty (name, {});
    return value.isString() ? value.toString() : juce::String();
}
} // namespace

Connection::Status parseHealthResponse (const Connection::Response& response)
{
    Connection::Status result;
    if (response.body.getNumBytesAsUTF8() > (size_t) healthByteCap)
        return result;
    const auto reply = readObject (response);
    if (! reply.isObject())
        return result;
    const auto database = reply.getProperty ("database", {});
    result.connected = stringProperty (reply, "service") == "vevudurur-api"
                    && database.isBool() && (bool) database
                    && stringProperty (reply, "status") == "foundation_ready"
                    && stringProperty (reply, "version").isNotEmpty()
                    && reply.getProperty ("customer_features_enabled", {}).isBool();
    return result;
}

std::optional<SignInChallenge> readSignInChallenge (const Connection::Response& response, const juce::String& oauthClientId)
{
    const auto reply = readObject (response);
    const SignInChallenge challenge { stringProperty (reply, "challenge"), stringProperty (reply, "nonce") };
    if (oauthClientId.isEmpty() || stringProperty (reply, "client_id") != oauthClientId
        || ! isBase64UrlToken (challenge.challenge) || ! isBase64UrlToken (challenge.nonce))
        return std::nullopt;
    return challenge;
}

juce::String readAccessToken (const Connection::Response& response)
{
    const auto token = stringProperty (readObject (response), "access_token");
    return isBase64UrlToken (token) ? token : juce::String();
}

juce::String readAccountEmail (const Connection::Response& response)
{
    return stringProperty (readObject (response), "email");
}
} // namespace vevudururCloud
