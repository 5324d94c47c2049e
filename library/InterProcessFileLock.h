#pragma once

#include <juce_core/juce_core.h>

// A named lock shared by every running copy of the program, and by every lock object of the same
// name within one process: an flock on a file named after the lock in the user's home folder.
// JUCE 7's InterProcessLock on Linux claims the lock when its file cannot be opened; this one
// reports the failure instead. Released when the object goes.
class InterProcessFileLock
{
public:
    explicit InterProcessFileLock (const juce::String& name);
    ~InterProcessFileLock();

    // Tries for the lock until it is free or the time is up; false when it was not had.
    bool enter (int timeoutMilliseconds);

private:
    juce::File file;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (InterProcessFileLock)
};
