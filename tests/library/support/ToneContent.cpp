/*
 * Parses embedded JSON for the library tests, from raw bytes, from a named resource or from a
 * tone's row; a name that is not found gives a void var.
 */
#include "library/support/ToneContent.h"

#include "VevudururResources.h"

juce::var parseDocument (const char* data, int size)
{
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

juce::var parseEmbedded (const char* resourceName)
{
    int size = 0;
    const auto* data = VevudururResources::findEmbeddedResource (resourceName, size);
    return data == nullptr ? juce::var() : parseDocument (data, size);
}

juce::var parseToneDocument (int tone)
{
    const auto& row = toneRecord (tone);
    return parseDocument (row.profileJson, row.profileJsonSize);
}
