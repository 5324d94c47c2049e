/*
 * Lists, names, writes and reads preset files in one folder, holding no cache between calls. A
 * caller that saves checks the name with isValidName, then asks holdsName, then calls writeNew,
 * which builds the path from the name as given. Reading is separate from the folder: it takes any
 * file and returns parsed JSON, leaving the check of its contents to the caller.
 */
#include "processor/AmpPresetFiles.h"

#include "processor/StoredJson.h"

#include "library/AtomicTextFile.h"

#include <algorithm>

juce::File getPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Vevudurur/Presets");
}

bool presetFileNameLess (const juce::File& a, const juce::File& b)
{
    return a.getFileName().compareNatural (b.getFileName()) < 0;
}

AmpPresetFiles::AmpPresetFiles (const juce::File& folderToUse)
    : folder (folderToUse == juce::File() ? getPresetFolder() : folderToUse)
{
}

juce::Array<juce::File> AmpPresetFiles::list() const
{
    // Subfolders are not searched, and the search promises no order, hence the sort.
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.snamp");
    std::sort (files.begin(), files.end(), presetFileNameLess);
    return files;
}

bool AmpPresetFiles::isValidName (const juce::String& name)
{
    // A name that createLegalFileName would alter is refused rather than silently changed, so the
    // file keeps exactly the name the user typed.
    if (name.isEmpty() || name.length() > 64 || name != juce::File::createLegalFileName (name) || name.startsWith ("."))
        return false;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;
    // Windows keeps these device names for itself, with any extension after them.
    static const juce::StringArray reserved { "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                              "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4",
                                              "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    // Only the part before the first dot counts, without trailing spaces and ignoring case:
    // "nul.v2" and "Con .a" are both refused, "Console" passes.
    return ! reserved.contains (name.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
}

bool AmpPresetFiles::holdsName (const juce::String& name) const
{
    for (const auto& file : list())
        if (file.getFileNameWithoutExtension().equalsIgnoreCase (name))
            return true;
    return false;
}

bool AmpPresetFiles::writeNew (const juce::String& name, const juce::String& jsonText) const
{
    // Another window may have saved this name since it was checked: a preset is never replaced.
    const auto target = fileFor (name);
    return ! target.exists() && replaceFileWithTextAtomically (target, jsonText, "\r\n");
}

juce::var AmpPresetFiles::read (const juce::File& file, bool& missingOrTooLarge)
{
    // Set before the first check so that each early return reports failure; it is cleared only
    // once the bytes are in memory.
    missingOrTooLarge = true;
    if (! file.existsAsFile() || file.getSize() > maximumFileBytes)
        return {};
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return {};
    // The size can change between the check and the read: never take more than the maximum.
    juce::MemoryBlock bytes;
    // Asking for one byte over the limit tells a file of exactly 1048576 bytes, which is accepted,
    // from one that has grown past it.
    if (stream.readIntoMemoryBlock (bytes, maximumFileBytes + 1) > (size_t) maximumFileBytes)
        return {};
    missingOrTooLarge = false;
    return storedJson::parse (bytes.getData(), bytes.getSize());
}
