/*
 * Holds a lock by keeping a flocked descriptor open: enter polls for it and the destructor closes
 * it, with -1 meaning not held.
 */
#include "library/InterProcessFileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InterProcessFileLock::InterProcessFileLock (const juce::String& name)
    : file (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("." + name + ".lock"))
{
}

InterProcessFileLock::~InterProcessFileLock()
{
    // Closing the descriptor releases the lock.
    if (descriptor >= 0)
        ::close (descriptor);
}

bool InterProcessFileLock::enter (int timeoutMilliseconds)
{
    if (descriptor >= 0)
        return true;

    // Close-on-exec keeps a program started from here from inheriting the descriptor and holding
    // the lock on after this object has gone.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMilliseconds);
    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            descriptor = fd;
            return true;
        }
        if (errno == EINTR)
            continue;
        // The time is checked only after a failed try, so a timeout of 0 still makes one attempt.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            break;
        juce::Thread::sleep (10);
    }
    ::close (fd);
    return false;
}
