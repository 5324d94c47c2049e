/*
 * Makes the strings a PKCE sign-in needs: makeRandomToken draws fresh random bytes,
 * pkceChallengeFor hashes a verifier, and both encode their 32 bytes as base64url.
 */
#include "cloud/Pkce.h"

#include "cloud/Base64Url.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sys/random.h>

namespace vevudururCloud
{
juce::String pkceChallengeFor (const juce::String& verifier)
{
    const auto digest = juce::SHA256 (verifier.toUTF8()).getRawData();
    return base64UrlEncode (digest.getData(), digest.getSize());
}

juce::String makeRandomToken()
{
    unsigned char bytes[32];
    size_t filled = 0;
    while (filled < sizeof (bytes))
    {
        const auto got = getrandom (bytes + filled, sizeof (bytes) - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return {};
        }
        // getrandom may deliver fewer bytes than asked, so the next round continues behind those
        // already filled.
        filled += (size_t) got;
    }
    return base64UrlEncode (bytes, sizeof (bytes));
}
} // namespace vevudururCloud
