#pragma once

#include <juce_core/juce_core.h>

// A tone's favourite key: its resource id, song and name joined by "::", so a mark follows the
// tone rather than its row number. Empty for an index outside the table.
juce::String favoriteKey (int tone);

// The favourite marks of one user, mirrored in a small JSON file that every running copy of the
// program shares. Each change re-reads the file under a lock shared between processes, so marks
// set in another window survive, and replaces it whole. Message thread only.
class FavoritesStore
{
public:
    // An empty file means "favorites.json" in the "Vevudurur" folder of the user's
    // application-data folder.
    explicit FavoritesStore (const juce::File& favoritesFile = {});

    // Re-reads the file; on success takes its keys and clears the error, on failure keeps the
    // keys and says why in getLastError().
    bool reload();

    // Adds or removes one key in the file and here; false (with the reason) when it was not saved.
    bool setFavorite (const juce::String& key, bool add);

    // Reads the file into `list` (left alone when the file is missing or invalid).
    bool readFile (juce::StringArray& list);

    bool contains (const juce::String& key) const { return keys.contains (key); }
    const juce::StringArray& getKeys() const noexcept { return keys; }
    const juce::String& getLastError() const noexcept { return lastError; }
    const juce::File& getFile() const noexcept { return file; }

    // The inter-process lock that serialises writers of this file.
    juce::String lockName() const;

private:
    juce::File file;
    juce::StringArray keys; // sorted by character code
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE (FavoritesStore)
};
