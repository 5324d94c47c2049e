#include "cloud/ServiceReplies.h"

#include "cloud/Base64Url.h"
#include "library/OutsideText.h"

namespace vevudururCloud
{
namespace
{
constexpr int healthByteCap = 8192;

// The replies are flat objects with short numbers: a reply nested deeper than any real one, or
// with a number part of more than 18 digits or an exponent of more than 4, is damage.
constexpr outsideText::JsonLimits replyLimits { 16, 18, 18, 4 };

// The reply's JSON object when it answered 200 within its cap; otherwise a void var.
juce::var readObject (const Connection::Response& response)
{
    if (response.status != 200 || response.tooLarge)
        return {};
    const auto parsed = outsideText::parseJson (response.body, replyLimits);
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
