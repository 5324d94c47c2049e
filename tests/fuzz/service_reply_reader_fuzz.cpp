// libFuzzer target for the readers of the account service's replies: arbitrary bytes as a
// 200 reply body, decoded as the connection decodes them, through every reader.
#include "cloud/Base64Url.h"
#include "cloud/ServiceReplies.h"
#include "cloud/Utf8Bytes.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const vevudururCloud::Connection::Response reply { 200, vevudururCloud::decodeUtf8 (juce::MemoryBlock (data, size)), false };

    vevudururCloud::parseHealthResponse (reply);
    vevudururCloud::readAccountEmail (reply);
    if (const auto challenge = vevudururCloud::readSignInChallenge (reply, "vevudurur-test.apps.googleusercontent.com"))
        if (! vevudururCloud::isBase64UrlToken (challenge->challenge) || ! vevudururCloud::isBase64UrlToken (challenge->nonce))
            __builtin_trap();
    const auto token = vevudururCloud::readAccessToken (reply);
    if (token.isNotEmpty() && ! vevudururCloud::isBase64UrlToken (token))
        __builtin_trap();
    return 0;
}
