#pragma once

#include <juce_core/juce_core.h>

namespace vevudururCloud
{
// Where the connection signs in: the account service's origin, the OAuth client identifier
// and the authorisation endpoint. They live in the application's settings file, each with a
// built-in default. An address that is neither HTTPS nor a loopback "http://127.0.0.1:<port>"
// is not used (it is left empty), so a bearer token never travels in the clear.
struct ServiceSettings
{
    juce::String serviceBase;           // origin without a trailing slash, or empty
    juce::String oauthClientId;
    juce::String authorizationEndpoint; // origin and path, or empty

    // Reads the settings file now; missing keys take their defaults.
    static ServiceSettings load();

    // The settings from raw values, with unacceptable addresses left empty.
    static ServiceSettings fromValues (const juce::String& base, const juce::String& clientId, const juce::String& endpoint);
};
} // namespace vevudururCloud
