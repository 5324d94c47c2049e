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

juce::String catalogueKeyOf (const juce::String& song)
{
    for (const char* suffix : { " - Tone Only", " - DI", " - V2" })
        if (song.endsWith (suffix))
            return catalogueKeyOf (song.dropLastCharacters (juce::String (suffix).length()));
    if (song == getToneSongName (183).dropLastCharacters (5))
        return "One";
    if (song == getToneSongName (40))
        return "The Soldier";
    if (song == juce::String::fromUTF8 (locomotiveAliasSong))
        return "Crazy Locomotive";
    return song;
}

bool isListedByCatalogue (int tone)
{
    static const auto catalogue = parseEmbedded ("LaunchPlan_json");
    const auto& row = toneTable[tone];
    if (row.category != 0 && row.category != 3)
        return false;
    const auto id = toneResourceId (tone);
    const auto song = getToneSongName (tone);
    const auto catalogued = catalogue["releaseNames"].getDynamicObject() != nullptr
                            && catalogue["releaseNames"].getDynamicObject()->hasProperty (catalogueKeyOf (song));
    if (song == getToneSongName (183) && id.startsWith ("OneV2_"))
        return id != "OneV2_DoubleKick" && catalogued;
    if (song == getToneSongName (192) && id.startsWith ("TeenSpiritV2_"))
        return catalogued;
    if (song == getToneSongName (121))
        return (id == toneResourceId (121) || id == toneResourceId (122) || id == toneResourceId (123)) && catalogued;
    if (song.endsWith (" - DI") && id.startsWith ("DIFit_"))
        return catalogued;
    return (id == "OneV2_Acoustic" || id == "OneV2_Solo" || id == "OneV2_HarmonySolo") && catalogued;
}
