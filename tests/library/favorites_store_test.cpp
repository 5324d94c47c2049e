#include "library/FavoritesStore.h"
#include "library/InterProcessFileLock.h"
#include "library/ToneTable.h"
#include "tests/support/UniqueTemporaryFolder.h"
#include "processor/HarmosineProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const unreadable = "Could not read favorites; the existing file has not been changed.";
const char* const invalidEntry = "Invalid favorite entry; the existing file has not been changed.";

// A fresh folder as HOME, so the default favourites file and the lock files are the test's own.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File favoritesFile() const { return folder.getChildFile (".config/Vevudurur/favorites.json"); }

    juce::File folder = makeUniqueTemporaryFolder ("vevudurur-favorites");

private:
    juce::String previous;
};

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// A child process that runs `body`; result() waits for it and gives back the text it returned.
// `unprivileged` drops root first, since root writes through any folder permission.
class ChildProcess
{
public:
    explicit ChildProcess (const std::function<std::string()>& body, bool unprivileged = false)
    {
        int channel[2];
        if (pipe (channel) != 0)
            return;
        pid = fork();
        if (pid == 0)
        {
            close (channel[0]);
            if (unprivileged && geteuid() == 0 && (setgid (65534) != 0 || setuid (65534) != 0))
                _exit (1);
            const auto text = body();
            const bool written = write (channel[1], text.data(), text.size()) == (ssize_t) text.size();
            _exit (written ? 0 : 1);
        }
        close (channel[1]);
        output = channel[0];
    }

    std::string result()
    {
        if (pid <= 0)
            return "no child";
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read (output, buffer, sizeof (buffer))) > 0;)
            text.append (buffer, (size_t) n);
        close (output);
        int status = 0;
        waitpid (pid, &status, 0);
        pid = -1;
        return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? text : "child failed: " + text;
    }

private:
    pid_t pid = -1;
    int output = -1;
};

// One refused or failed change, reported by a child process: the result, the reason and the keys.
std::string setFavoriteOutcome (const juce::File& file, const juce::String& key)
{
    FavoritesStore store (file);
    const bool saved = store.setFavorite (key, true);
    return (saved ? "saved|" : "refused|") + store.getLastError().toStdString() + "|"
           + store.getKeys().joinIntoString (",").toStdString();
}

int firstRowOfCategory (int category)
{
    for (int tone = 0; tone < toneCount; ++tone)
        if (toneTable[tone].category == category)
            return tone;
    return -1;
}
} // namespace

TEST (FavoritesStore, KeepsSortedKeysInItsFile)
{
    TemporaryHome home;
    FavoritesStore store;
    const auto file = home.favoritesFile();
    EXPECT_EQ (store.getFile(), file);
    EXPECT_TRUE (store.getKeys().isEmpty());
    EXPECT_EQ (store.getLastError(), "");
    EXPECT_FALSE (file.getParentDirectory().exists());

    EXPECT_FALSE (store.setFavorite ({}, true));
    EXPECT_FALSE (file.exists());

    // Each step starts from the file as the step before left it.
    const struct
    {
        const char* key;
        bool add;
        const char* expected;
    } steps[] = {
        { "b", true, R"({"version": 1, "tones": ["b"]})" },   // creates the folder and the file
        { "b", true, R"({"version": 1, "tones": ["b"]})" },   // already there: rewritten all the same
        { "a", true, R"({"version": 1, "tones": ["a", "b"]})" },
        { "B", true, R"({"version": 1, "tones": ["B", "a", "b"]})" }, // by character code
        { "z", false, R"({"version": 1, "tones": ["B", "a", "b"]})" },
        { "a", false, R"({"version": 1, "tones": ["B", "b"]})" },
        { "Ro\xc3\xa9 \"x\"::S::N", true, "{\"version\": 1, \"tones\": [\"B\", \"Ro\\u00e9 \\\"x\\\"::S::N\", \"b\"]}" }, // JUCE escapes non-ASCII
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE (store.setFavorite (juce::String::fromUTF8 (step.key), step.add)) << step.key << store.getLastError();
        EXPECT_EQ (bytesOf (file).toString(), juce::String::fromUTF8 (step.expected)) << step.key;
        FavoritesStore reader (file);
        EXPECT_EQ (reader.getKeys(), store.getKeys()) << step.key;
    }

    // Duplicates collapse; a version written as text or as 1.0 still reads; the next write stores
    // the keys once, sorted.
    for (const char* text : { R"({"version": 1, "tones": ["d", "c", "d"]})", R"({"tones": ["d", "c"], "version": "1"})",
                              R"({"version": 1.0, "tones": ["c", "d", "c"], "other": [1, {}]})" })
    {
        ASSERT_TRUE (file.replaceWithText (text));
        ASSERT_TRUE (store.reload()) << text;
        EXPECT_EQ (store.getKeys(), juce::StringArray ("c", "d")) << text;
        ASSERT_TRUE (store.setFavorite ("c", true));
        EXPECT_EQ (bytesOf (file).toString(), R"({"version": 1, "tones": ["c", "d"]})") << text;
    }

    // The lock's name is the path's 64-bit hash: h = h * 101 + character.
    EXPECT_EQ (FavoritesStore (juce::File ("/a")).lockName(), "VevudururFavorites-12ec");
}

// A file the store cannot read is never written: the keys in memory stay, the bytes stay.
TEST (FavoritesStore, RefusesADamagedFileAndLeavesItAlone)
{
    TemporaryHome home;
    const auto file = home.favoritesFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    FavoritesStore store (file);
    ASSERT_TRUE (store.setFavorite ("kept", true));

    const std::string deep (100000, '[');
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        { R"({"version": 2, "tones": []})", unreadable },
        { R"({"version": 1.5e300, "tones": []})", unreadable },
        { R"({"version": "-4294967295", "tones": []})", unreadable },
        { R"({"tones": []})", unreadable },
        { R"({"version": 1, "tones": {}})", unreadable },
        { R"({"version": 1})", unreadable },
        { R"([{"version": 1, "tones": []}])", unreadable },
        { "{\"version\": 1, \"tones\": [", unreadable },
        { "", unreadable },
        { deep, unreadable },
        { R"({"version": 1, "tones": ["a", ""]})", invalidEntry },
        { R"({"version": 1, "tones": ["a", 3]})", invalidEntry },
        { R"({"version": 1, "tones": [null]})", invalidEntry },
        { R"({"version": 1, "tones": [["a"]]})", invalidEntry },
    };
    for (const auto& c : cases)
    {
        const auto label = c.text.substr (0, 60);
        ASSERT_TRUE (file.replaceWithText (c.text));
        const auto before = bytesOf (file);

        EXPECT_FALSE (store.reload()) << label;
        EXPECT_EQ (store.getLastError(), c.error) << label;
        EXPECT_EQ (store.getKeys(), juce::StringArray ("kept")) << label;

        EXPECT_FALSE (store.setFavorite ("new", true)) << label;
        EXPECT_EQ (store.getLastError(), c.error) << label;
        EXPECT_EQ (store.getKeys(), juce::StringArray ("kept")) << label;
        EXPECT_TRUE (bytesOf (file) == before) << label;

        FavoritesStore fresh (file);
        EXPECT_TRUE (fresh.getKeys().isEmpty()) << label;
        EXPECT_EQ (fresh.getLastError(), c.error) << label;
    }
}

// Failures while saving: the old file stays byte for byte, no temporary file is left beside it,
// and the reason names what to check.
TEST (FavoritesStore, FailedSavesKeepTheOldFile)
{
    TemporaryHome home;
    const auto file = home.favoritesFile();
    const auto folder = file.getParentDirectory();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (FavoritesStore (file).setFavorite ("kept", true));
    const auto before = bytesOf (file);
    const auto cannotSave = "Could not save favorites. Check write access to " + file.getFullPathName().toStdString();

    // The child processes may run as another user: they need the home folder for the lock files.
    ASSERT_EQ (chmod (home.folder.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ (chmod (folder.getParentDirectory().getFullPathName().toRawUTF8(), 0777), 0);

    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    EXPECT_EQ (ChildProcess ([&] { return setFavoriteOutcome (file, "new"); }, true).result(), "refused|" + cannotSave + "|kept");
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_TRUE (bytesOf (file) == before);

    // A disk that takes only part of the text, as a full one does.
    const auto shortWrite = [&]
    {
        std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { 10, 10 };
        setrlimit (RLIMIT_FSIZE, &limit);
        return setFavoriteOutcome (file, "new");
    };
    EXPECT_EQ (ChildProcess (shortWrite).result(), "refused|" + cannotSave + "|kept");
    EXPECT_TRUE (bytesOf (file) == before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // The favourites folder cannot be made where a file stands.
    const auto blocked = home.folder.getChildFile ("plain/favorites.json");
    ASSERT_TRUE (blocked.getParentDirectory().replaceWithText ("not a folder"));
    FavoritesStore store (blocked);
    EXPECT_FALSE (store.setFavorite ("new", true));
    EXPECT_EQ (store.getLastError(), "Could not create the favorites folder.");
    EXPECT_TRUE (store.getKeys().isEmpty());
}

TEST (FavoritesStore, HeldLockGivesUpAfterOneSecond)
{
    TemporaryHome home;
    const auto file = home.favoritesFile();
    FavoritesStore store (file);
    ASSERT_TRUE (store.setFavorite ("kept", true));
    const auto before = bytesOf (file);

    // Another window's store on the same path is saving.
    InterProcessFileLock other (FavoritesStore (file).lockName());
    ASSERT_TRUE (other.enter (0));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE (store.setFavorite ("new", true));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE (waited, std::chrono::milliseconds (990));
    EXPECT_LT (waited, std::chrono::milliseconds (3000));
    EXPECT_EQ (store.getLastError(), "Favorites are being saved by another Vevudurur window. Try again.");
    EXPECT_EQ (store.getKeys(), juce::StringArray ("kept"));
    EXPECT_TRUE (bytesOf (file) == before);
}

// Two programs toggling different marks at once both keep theirs: each re-reads under the lock.
TEST (FavoritesStore, TwoProcessesKeepEachOthersMarks)
{
    TemporaryHome home;
    const auto file = home.favoritesFile();
    ASSERT_TRUE (FavoritesStore (file).setFavorite ("kept", true));

    const auto toggle = [&] (const juce::String& key)
    {
        return [file, key]
        {
            FavoritesStore store (file);
            int failures = 0;
            for (int round = 0; round < 60; ++round)
                failures += store.setFavorite (key, round % 2 == 1) ? 0 : 1;
            return std::to_string (failures);
        };
    };
    ChildProcess first (toggle ("first")), second (toggle ("second"));
    EXPECT_EQ (first.result(), "0");
    EXPECT_EQ (second.result(), "0");
    EXPECT_EQ (FavoritesStore (file).getKeys(), juce::StringArray ("first", "kept", "second"));
}

// Only the library's tones carry marks; a failed save shows its reason as the status text.
TEST (FavoritesStore, ProcessorMarksLibraryTones)
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    const auto file = home.favoritesFile();
    HarmosineProcessor processor (file);

    EXPECT_EQ (favoriteKey (121), toneResourceId (121) + "::" + getToneSongName (121) + "::" + getToneName (121));
    EXPECT_EQ (favoriteKey (-1), "");
    EXPECT_EQ (favoriteKey (toneCount), "");

    const auto status = processor.getStatusText();
    for (int tone : { -1, 185, firstRowOfCategory (1), firstRowOfCategory (2), toneCount })
    {
        EXPECT_FALSE (processor.setFavoriteTone (tone, true)) << tone;
        EXPECT_FALSE (processor.isFavoriteTone (tone)) << tone;
    }
    EXPECT_EQ (processor.getStatusText(), status);
    EXPECT_FALSE (file.exists());

    ASSERT_TRUE (processor.setFavoriteTone (121, true));
    ASSERT_TRUE (processor.setFavoriteTone (230, true));
    ASSERT_TRUE (processor.setFavoriteTone (230, false));
    EXPECT_TRUE (processor.isFavoriteTone (121));
    EXPECT_FALSE (processor.isFavoriteTone (230));
    EXPECT_EQ (FavoritesStore (file).getKeys(), juce::StringArray (favoriteKey (121)));

    // Another window's mark shows after a reload, not before: the list in memory is asked.
    ASSERT_TRUE (FavoritesStore (file).setFavorite (favoriteKey (183), true));
    EXPECT_FALSE (processor.isFavoriteTone (183));
    ASSERT_TRUE (processor.favorites.reload());
    EXPECT_TRUE (processor.isFavoriteTone (183));
    EXPECT_EQ (processor.getStatusText(), status);

    HarmosineProcessor blocked (home.folder.getChildFile ("plain/favorites.json"));
    ASSERT_TRUE (home.folder.getChildFile ("plain").replaceWithText ("not a folder"));
    EXPECT_FALSE (blocked.setFavoriteTone (121, true));
    EXPECT_EQ (blocked.getStatusText(), "Could not create the favorites folder.");
}
