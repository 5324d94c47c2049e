#pragma once

#include <juce_core/juce_core.h>

namespace vevudururCloud
{
// Base64 with the URL-safe alphabet and no padding: 32 bytes give 43 characters.
juce::String base64UrlEncode (const void* data, size_t numBytes);

// True for exactly 43 characters from A-Z a-z 0-9 "-" "_" (a 32-byte token).
bool isBase64UrlToken (const juce::String& text);
} // namespace vevudururCloud
