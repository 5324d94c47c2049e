#include "library/FavoritesFile.h"

#include "library/OutsideText.h"

#include <algorithm>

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

// The file as text: UTF-8 after an optional byte-order mark, up to the first zero byte (as a
// loaded text file reads); bytes that are not UTF-8 read as nothing.
juce::String textOf (const juce::MemoryBlock& bytes)
{
    const auto* begin = static_cast<const char*> (bytes.getData());
    const auto* end = begin + bytes.getSize();
    if (bytes.getSize() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (begin))
        begin += 3;
    return outsideText::decodeUtf8 (begin, (size_t) (std::find (begin, end, '\0') - begin));
}
} // namespace

juce::Result parseFavorites (const juce::MemoryBlock& bytes, juce::StringArray& keys)
{
    // The nesting limit keeps a damaged file of many thousand brackets from overflowing the
    // parser's stack.
    const auto document = outsideText::parseJson (textOf (bytes), { 256 });
    const auto* tones = document["tones"].getArray();
    if (! document.isObject() || ! isVersionOne (document["version"]) || tones == nullptr)
        return juce::Result::fail ("Could not read favorites; the existing file has not been changed.");

    juce::StringArray read;
    for (const auto& tone : *tones)
    {
        if (! tone.isString() || tone.toString().isEmpty())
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
