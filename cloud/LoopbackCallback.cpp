/*
 * Takes one raw HTTP request from the local listener and returns the sign-in code in its query,
 * "!denied" when the query carries an error, or an empty string when a check fails. Size and
 * request line are checked first, then the host, then the state. The state must match before an
 * error or a code is looked at, so a stray request cannot end the sign-in as declined.
 */
#include "cloud/LoopbackCallback.h"

#include <optional>

namespace vevudururCloud
{
namespace
{
constexpr size_t maxRequestBytes = 8192;
constexpr int maxCodeLength = 2047;

// The parameter's value when it occurs exactly once; otherwise nothing.
std::optional<juce::String> singleParameter (const juce::StringArray& names, const juce::StringArray& values, const char* name)
{
    // A repeated name counts as absent: "state=a&state=b" gives nothing, so there is no choice
    // between two values.
    if (countEqualStrings (names, name) != 1)
        return std::nullopt;
    return values[names.indexOf (name)];
}
} // namespace

int countEqualStrings (const juce::StringArray& strings, const juce::String& text)
{
    int count = 0;
    for (const auto& s : strings)
        count += s == text ? 1 : 0;
    return count;
}

juce::String parseLoopbackCallback (const juce::String& request, const juce::String& expectedState, int listenerPort)
{
    if (request.getNumBytesAsUTF8() > maxRequestBytes || ! request.contains ("\r\n\r\n"))
        return {};
    const auto lines = juce::StringArray::fromLines (request);

    juce::StringArray requestLine;
    requestLine.addTokens (lines[0], " ", {});
    if (requestLine.size() != 3 || requestLine[0] != "GET" || ! requestLine[1].startsWith ("/?") || requestLine[2] != "HTTP/1.1")
        return {};

    const auto ownHost = "127.0.0.1:" + juce::String (listenerPort);
    int hostLines = 0;
    for (const auto& line : lines)
    {
        if (! line.startsWithIgnoreCase ("Host:"))
            continue;
        if (line.substring (5).trim() != ownHost)
            return {};
        ++hostLines;
    }
    if (hostLines != 1)
        return {};

    // The URL is built only to split and decode the query, so it needs no port.
    const juce::URL target ("http://127.0.0.1" + requestLine[1]);
    const auto names = target.getParameterNames();
    const auto values = target.getParameterValues();

    const auto state = singleParameter (names, values, "state");
    if (! state || *state != expectedState || expectedState.isEmpty())
        return {};
    if (names.contains ("error"))
        return "!denied";
    const auto code = singleParameter (names, values, "code");
    if (! code || code->isEmpty() || code->length() > maxCodeLength)
        return {};
    return *code;
}
} // namespace vevudururCloud
