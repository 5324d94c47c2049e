#pragma once

#include <juce_core/juce_core.h>

// The amp-preset files: one folder of "*.snamp" JSON files, re-listed on every call, so the
// file system is the only store.
juce::File getPresetFolder();

// Natural order of the file names, ignoring letter case ("2" before "10").
bool presetFileNameLess (const juce::File& a, const juce::File& b);

class AmpPresetFiles
{
public:
    static constexpr juce::int64 maximumFileBytes = 1048576;

    // An empty folder means the default one.
    explicit AmpPresetFiles (const juce::File& folder);

    const juce::File& getFolder() const { return folder; }
    juce::Array<juce::File> list() const;

    // A name (already trimmed) that makes a file which can be listed and opened again on every
    // desktop system: 1 to 64 characters, none that file names drop, no control character, no
    // leading dot and no reserved device name.
    static bool isValidName (const juce::String& name);
    bool holdsName (const juce::String& name) const; // ignoring letter case
    juce::File fileFor (const juce::String& name) const { return folder.getChildFile (name + ".snamp"); }

    // Writes a new preset through a checked temporary file beside it, with "\r\n" line ends and
    // no byte-order mark; false, leaving no file behind, when any step fails or the name is taken.
    bool writeNew (const juce::String& name, const juce::String& jsonText) const;

    // The parsed document (void when it is not JSON). `missingOrTooLarge` is set, and nothing is
    // parsed, when the file is missing, cannot be read or holds more than the maximum (counting
    // the bytes actually read).
    static juce::var read (const juce::File& file, bool& missingOrTooLarge);

private:
    juce::File folder;
};
