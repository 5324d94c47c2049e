#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

// A program started in its own process group, with its output in a log file. It is
// killed with its whole group when this object goes, and terminated by the kernel when
// the test process dies first, so no run leaves a server or an application behind.
class ChildProcessGroup
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    ChildProcessGroup (const std::vector<std::string>& arguments, const Environment& overrides, const std::string& logPath);
    ~ChildProcessGroup();

    ChildProcessGroup (const ChildProcessGroup&) = delete;
    ChildProcessGroup& operator= (const ChildProcessGroup&) = delete;

    bool started() const { return pid > 0; }
    bool isRunning();
    // How the process ended ("exit code 1", "signal 11"), or "running".
    std::string describeState();
    // SIGTERM to the group, then SIGKILL once the grace period is over; reaps the child.
    void stop (std::chrono::milliseconds grace);
    // The last lines of the log, for failure messages.
    std::string logTail (std::size_t maxChars) const;

private:
    bool reap (int options);

    pid_t pid = -1;
    bool reaped = false;
    bool stopped = false;
    int status = 0;
    std::string logPath;
};
