/*
 * Rewrites JUCE's standard Base64 output into the URL-safe form and checks whether a text has the
 * length and alphabet of an encoded 32-byte token.
 */
#include "cloud/Base64Url.h"

namespace vevudururCloud
{
juce::String base64UrlEncode (const void* data, size_t numBytes)
{
    return juce::Base64::toBase64 (data, numBytes).replaceCharacter ('+', '-').replaceCharacter ('/', '_').removeCharacters ("=");
}

bool isBase64UrlToken (const juce::String& text)
{
    return text.length() == 43
        && text.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}
} // namespace vevudururCloud
