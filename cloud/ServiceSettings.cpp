/*
 * Loads the sign-in settings and drops addresses that do not have the accepted form. load takes
 * each value, or its built-in default, from the properties file and passes all three through
 * fromValues, so defaults meet the same tests as stored values. The endpoint is split into origin
 * and path, and its origin is judged by the same function as the service base. A refused address
 * becomes empty; it does not fall back to the default.
 */
#include "cloud/ServiceSettings.h"

#include "app/SettingsFileOptions.h"

namespace vevudururCloud
{
namespace
{
constexpr const char* serviceBaseKey = "vevudururAccountService";
constexpr const char* clientIdKey = "vevudururOauthClientId";
constexpr const char* authorizationEndpointKey = "vevudururOauthAuthorizationEndpoint";

constexpr const char* defaultServiceBase = "https://api.vevudurur.com";
constexpr const char* defaultClientId = "vevudurur-desktop.apps.googleusercontent.com";
constexpr const char* defaultAuthorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";

bool isPortNumber (const juce::String& text)
{
    // The length test runs before getIntValue, so the number cannot overflow: "65535" passes,
    // "65536" and "0" do not.
    return text.isNotEmpty() && text.length() <= 5 && text.containsOnly ("0123456789")
        && text.getIntValue() >= 1 && text.getIntValue() <= 65535;
}

// "https://host[:port]" or "http://127.0.0.1:port". The characters allowed here also keep
// the address inert in the shell command line that opens the browser.
bool isAcceptableOrigin (const juce::String& origin)
{
    if (origin.startsWith ("http://127.0.0.1:"))
        return isPortNumber (origin.fromFirstOccurrenceOf ("http://127.0.0.1:", false, false));
    if (! origin.startsWith ("https://"))
        return false;
    const auto authority = origin.fromFirstOccurrenceOf ("https://", false, false);
    const auto host = authority.upToFirstOccurrenceOf (":", false, false);
    const bool hostOk = host.isNotEmpty() && ! host.startsWithChar ('.') && ! host.startsWithChar ('-')
                     && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
    return hostOk && (! authority.containsChar (':') || isPortNumber (authority.fromFirstOccurrenceOf (":", false, false)));
}

bool isAcceptableEndpoint (const juce::String& endpoint)
{
    const auto schemeEnd = endpoint.indexOf ("://");
    const auto pathStart = schemeEnd < 0 ? -1 : endpoint.indexOfChar (schemeEnd + 3, '/');
    if (pathStart < 0)
        return false;
    return isAcceptableOrigin (endpoint.substring (0, pathStart))
        && endpoint.substring (pathStart).containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/");
}
} // namespace

ServiceSettings ServiceSettings::fromValues (const juce::String& base, const juce::String& clientId, const juce::String& endpoint)
{
    return { isAcceptableOrigin (base) ? base : juce::String(), clientId,
             isAcceptableEndpoint (endpoint) ? endpoint : juce::String() };
}

ServiceSettings ServiceSettings::load()
{
    // Read-only: this file belongs to the application shell, which alone writes it.
    const juce::PropertiesFile file (vevudururSettingsOptions());
    return fromValues (file.getValue (serviceBaseKey, defaultServiceBase), file.getValue (clientIdKey, defaultClientId),
                       file.getValue (authorizationEndpointKey, defaultAuthorizationEndpoint));
}
} // namespace vevudururCloud
