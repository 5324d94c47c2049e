#include "library/FavoritesFile.h"

namespace
{
// "version" converted to an integer as juce::var converts it, without the conversions that are
// undefined for outlandish values: a double out of int range, a negative text past INT_MIN.
bool isVersionOne (const juce::var& version)
{
    if (version.isDouble())
    {
        const double value = version;
        return value >= 1.0 && value < 2.0;
    }
    if (version.isString())
    {
        const auto text = version.toString().trimStart();
        return ! text.startsWithChar ('-') && text.getIntValue() == 1;
    }
    return (int) version == 1;
}

// JUCE's JSON parser recurses once per array or object, so a damaged file of many thousand
// brackets would overflow the stack. Counts the nesting outside quoted texts (both quote marks,
// as the parser takes both).
bool nestsAtMost (const juce::String& text, int limit)
{
    int depth = 0;
    juce::juce_wchar quote = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == '\\' && ! p.isEmpty())
                p.getAndAdvance();
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > limit)
            return false;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

// JUCE's JSON writer escapes a character as sixteen bits, so one beyond U+FFFF would be written
// back as another character: such an entry cannot be kept as read.
bool survivesWriting (const juce::String& key)
{
    for (auto p = key.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() > 0xffff)
            return false;
    return true;
}
} // namespace

juce::Result parseFavorites (const juce::String& text, juce::StringArray& keys)
{
    const auto document = nestsAtMost (text, 256) ? juce::JSON::parse (text) : juce::var();
    const auto* tones = document["tones"].getArray();
    if (! document.isObject() || ! isVersionOne (document["version"]) || tones == nullptr)
        return juce::Result::fail ("Could not read favorites; the existing file has not been changed.");

    juce::StringArray read;
    for (const auto& tone : *tones)
    {
        if (! tone.isString() || tone.toString().isEmpty() || ! survivesWriting (tone.toString()))
            return juce::Result::fail ("Invalid favorite entry; the existing file has not been changed.");
        read.addIfNotAlreadyThere (tone.toString());
    }
    keys = read;
    return juce::Result::ok();
}

juce::String favoritesText (const juce::StringArray& keys)
{
    juce::Array<juce::var> tones;
    for (const auto& key : keys)
        tones.add (key);
    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    document->setProperty ("version", 1);
    document->setProperty ("tones", tones);
    return juce::JSON::toString (juce::var (document.get()), true, 15);
}
