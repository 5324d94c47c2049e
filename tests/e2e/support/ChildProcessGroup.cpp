#include "ChildProcessGroup.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcessGroup::ChildProcessGroup (const std::vector<std::string>& arguments, const Environment& overrides,
                                      const std::string& logFile)
    : logPath (logFile)
{
    // Everything the child needs is built before fork: between fork and exec only
    // async-signal-safe calls are allowed (the JACK client may already run threads).
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string line (*entry);
        const auto name = line.substr (0, line.find ('='));
        bool overridden = false;
        for (const auto& [key, value] : overrides)
            overridden = overridden || key == name;
        if (! overridden)
            environment.push_back (line);
    }
    for (const auto& [key, value] : overrides)
        environment.push_back (key + "=" + value);

    std::vector<char*> argv, envp;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);
    for (const auto& line : environment)
        envp.push_back (const_cast<char*> (line.c_str()));
    envp.push_back (nullptr);

    const int logFd = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();

    pid = ::fork();
    if (pid == 0)
    {
        ::setpgid (0, 0);
        // SIGTERM rather than SIGKILL, so a JACK server still removes its shared memory.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit (127);
        if (nullFd >= 0)
            ::dup2 (nullFd, STDIN_FILENO);
        if (logFd >= 0)
        {
            ::dup2 (logFd, STDOUT_FILENO);
            ::dup2 (logFd, STDERR_FILENO);
        }
        ::execvpe (argv[0], argv.data(), envp.data());
        ::_exit (127);
    }
    if (pid > 0)
        ::setpgid (pid, pid); // also from here, so the group exists before any kill
    if (logFd >= 0)
        ::close (logFd);
    if (nullFd >= 0)
        ::close (nullFd);
}

ChildProcessGroup::~ChildProcessGroup()
{
    stop (std::chrono::milliseconds (2000));
}

bool ChildProcessGroup::reap (int options)
{
    if (pid <= 0 || reaped)
        return reaped;
    if (::waitpid (pid, &status, options) == pid)
        reaped = true;
    return reaped;
}

bool ChildProcessGroup::isRunning()
{
    return pid > 0 && ! reap (WNOHANG);
}

std::string ChildProcessGroup::describeState()
{
    if (pid <= 0)
        return "not started";
    if (isRunning())
        return "running";
    if (WIFEXITED (status))
        return "exit code " + std::to_string (WEXITSTATUS (status));
    if (WIFSIGNALED (status))
        return std::string ("signal ") + std::to_string (WTERMSIG (status)) + " (" + ::strsignal (WTERMSIG (status)) + ")";
    return "ended";
}

void ChildProcessGroup::stop (std::chrono::milliseconds grace)
{
    if (pid <= 0 || stopped)
        return;
    stopped = true;
    // The leader may be gone while others of its group live on; the group is signalled either way.
    ::kill (-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (! reap (WNOHANG) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    ::kill (-pid, SIGKILL);
    reap (0);
}

std::string ChildProcessGroup::logTail (std::size_t maxChars) const
{
    std::ifstream in (logPath);
    std::stringstream text;
    text << in.rdbuf();
    const auto all = text.str();
    return all.size() > maxChars ? "..." + all.substr (all.size() - maxChars) : all;
}
