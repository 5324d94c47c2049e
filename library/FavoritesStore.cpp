/*
 * Keeps the favourite keys in memory in step with their file. Both reload and setFavorite work on
 * a local list and copy it to the member only once everything has succeeded, so a failed read or
 * save leaves the known marks in place and a message in lastError.
 */
#include "library/FavoritesStore.h"

#include "library/AtomicTextFile.h"
#include "library/FavoritesFile.h"
#include "library/InterProcessFileLock.h"
#include "library/ToneTable.h"

#include <array>

juce::String favoriteKey (int tone)
{
    if (tone < 0 || tone >= toneCount)
        return {};
    // The table never changes, and the editor asks for keys on every list refresh.
    static const auto keys = []
    {
        std::array<juce::String, toneCount> all;
        for (int t = 0; t < toneCount; ++t)
            all[(size_t) t] = toneResourceId (t) + "::" + getToneSongName (t) + "::" + getToneName (t);
        return all;
    }();
    return keys[(size_t) tone];
}

FavoritesStore::FavoritesStore (const juce::File& favoritesFile)
    : file (favoritesFile != juce::File() ? favoritesFile
                                          : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                                .getChildFile ("Vevudurur")
                                                .getChildFile ("favorites.json"))
{
    reload();
}

juce::String FavoritesStore::lockName() const
{
    // Hashing the full path gives stores of the same file the same lock, while other files
    // normally get their own. Copies that build this name differently would not exclude each
    // other.
    return "VevudururFavorites-" + juce::String::toHexString (file.getFullPathName().hashCode64());
}

bool FavoritesStore::readFile (juce::StringArray& list)
{
    // A missing file is a valid start with no favourites, not an error.
    if (! file.exists())
        return true;
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes); // an unreadable file reads as no bytes, which the parser refuses
    const auto result = parseFavorites (bytes, list);
    if (result.failed())
        lastError = result.getErrorMessage();
    return result.wasOk();
}

bool FavoritesStore::reload()
{
    juce::StringArray read;
    if (! readFile (read))
        return false;
    read.sort (false);
    keys = read;
    lastError.clear();
    return true;
}

bool FavoritesStore::setFavorite (const juce::String& key, bool add)
{
    if (key.isEmpty())
        return false;

    InterProcessFileLock lock (lockName());
    if (! lock.enter (1000))
    {
        lastError = "Favorites are being saved by another Vevudurur window. Try again.";
        return false;
    }

    // Re-read inside the lock, so a mark another window saved meanwhile is kept.
    juce::StringArray list;
    // Stopping here keeps a damaged file from being replaced by a list that holds just the new
    // key.
    if (! readFile (list))
        return false;
    if (add)
        list.addIfNotAlreadyThere (key);
    else
        list.removeString (key);
    list.sort (false);

    // The folder must exist first, since the replacement is written to a temporary file beside the
    // target.
    if (file.getParentDirectory().createDirectory().failed())
    {
        lastError = "Could not create the favorites folder.";
        return false;
    }
    if (! replaceFileWithTextAtomically (file, favoritesText (list), "\r\n"))
    {
        lastError = "Could not save favorites. Check write access to " + file.getFullPathName();
        return false;
    }
    // Memory follows the disk, so contains() does not show a mark that was not saved.
    keys = list;
    lastError.clear();
    return true;
}
