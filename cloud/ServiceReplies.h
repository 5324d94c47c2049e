#pragma once

#include "cloud/Connection.h"

#include <optional>

// Readers of the account service's replies. Every reply comes from outside: a reader looks
// only at the keys it needs, never parses a reply over its cap, and answers "not valid"
// for anything unexpected. juce_core only, so the fuzzer can build them alone.
namespace vevudururCloud
{
// connected is true only for a ready service; every other field keeps its default.
Connection::Status parseHealthResponse (const Connection::Response& response);

struct SignInChallenge
{
    juce::String challenge, nonce;
};

// The "/v1/auth/challenge" reply, when it is for this client and carries two valid tokens.
std::optional<SignInChallenge> readSignInChallenge (const Connection::Response& response, const juce::String& oauthClientId);

// The session token of a "/v1/auth/google" reply; empty unless it is a valid token.
juce::String readAccessToken (const Connection::Response& response);

// The e-mail address of a "/v1/me" reply; empty when there is none.
juce::String readAccountEmail (const Connection::Response& response);
} // namespace vevudururCloud
