// libFuzzer target for the sign-in listener's request check: arbitrary bytes as they come
// from a local connection, decoded as the listener decodes them.
#include "cloud/LoopbackCallback.h"
#include "cloud/Utf8Bytes.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::String state = "Sx1-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789ab";
    const auto request = vevudururCloud::decodeUtf8 (juce::MemoryBlock (data, size));
    const auto result = vevudururCloud::parseLoopbackCallback (request, state, 53117);

    // Whatever arrives, the answer is nothing, "!denied" or a code shorter than 2048.
    if (result.length() >= 2048 || (result.isNotEmpty() && request.isEmpty()))
        __builtin_trap();
    return 0;
}
