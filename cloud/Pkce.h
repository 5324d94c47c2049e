#pragma once

#include <juce_core/juce_core.h>

namespace vevudururCloud
{
// The S256 code challenge of a PKCE verifier: base64url of the SHA-256 of its UTF-8 bytes.
juce::String pkceChallengeFor (const juce::String& verifier);

// 32 bytes from the operating system's secure generator, base64url-encoded; empty when the
// generator fails.
juce::String makeRandomToken();
} // namespace vevudururCloud
