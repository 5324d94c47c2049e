#pragma once

#include <juce_core/juce_core.h>

namespace vevudururCloud
{
// How many strings of a range equal the text (a query parameter must occur exactly once).
int countEqualStrings (const juce::StringArray& strings, const juce::String& text);

// Checks one HTTP request that reached the sign-in listener and gives the authorisation
// code, "!denied" when the browser reports an error, or an empty string when the request is
// not this sign-in's callback. juce_core only, so the fuzzer can build it alone.
juce::String parseLoopbackCallback (const juce::String& request, const juce::String& expectedState, int listenerPort);
} // namespace vevudururCloud
