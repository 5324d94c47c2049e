/*
 * Gives the cloud tests a throwaway HOME, an account service run as a Python child process, and
 * waits that keep the message loop turning. Tests and browser launcher meet through small files in
 * that HOME: the browser's name goes in, and the opened URL, the listener check and the process
 * ids come out. The service is steered by posting to /_control and inspected by reading /_log,
 * which is fetched anew for each query. TestHome::get() must run before the settings file is first
 * located, since it is what redirects HOME.
 */
#include "CloudTestBench.h"

#include "app/SettingsFileOptions.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <csignal>
#include <cstdlib>

namespace cloudTest
{
namespace
{
juce::File sourceFolder()
{
    // Without VEV_SOURCE_DIR the tests must be started from the source root. The variable has to
    // hold an absolute path, because juce::File does not take relative ones.
    const char* source = std::getenv ("VEV_SOURCE_DIR");
    return juce::File (source != nullptr ? juce::String (source) : juce::File::getCurrentWorkingDirectory().getFullPathName())
        .getChildFile ("tests/cloud");
}

// Blocks the caller. A failed connection gives the same empty string as an empty reply, which
// log() parses to a void var and the queries turn into empty lists.
juce::String fetch (const juce::URL& url, bool post)
{
    const auto stream = url.createInputStream (
        juce::URL::InputStreamOptions (post ? juce::URL::ParameterHandling::inPostData : juce::URL::ParameterHandling::inAddress)
            .withExtraHeaders ("Content-Type: application/json")
            .withConnectionTimeoutMs (5000));
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}
} // namespace

TestHome& TestHome::get()
{
    // Built on the first call and destroyed at program exit, which is when the browsers are ended
    // and the folder goes.
    static TestHome instance;
    return instance;
}

TestHome::TestHome()
{
    home = makeUniqueTemporaryFolder ("vevudurur-cloud-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto launcher = sourceFolder().getChildFile ("launcher").getFullPathName();
    const char* path = std::getenv ("PATH");
    // The launcher folder goes in front so its programs win over installed ones of the same name;
    // the old PATH stays behind it so python3 is still found.
    setenv ("PATH", (launcher + ":" + juce::String (path != nullptr ? path : "/usr/bin:/bin")).toRawUTF8(), 1);
    // Everything stays on this machine, whatever proxy the environment names.
    setenv ("no_proxy", "127.0.0.1", 1);
    setenv ("NO_PROXY", "127.0.0.1", 1);
}

TestHome::~TestHome()
{
    // Must come before the deletion, because the list of process ids lies in that folder.
    closeBrowsers();
    home.deleteRecursively();
}

void TestHome::writeSettings (const juce::String& serviceBase, const juce::String& clientId, const juce::String& endpoint) const
{
    juce::PropertiesFile file (vevudururSettingsOptions());
    file.setValue ("vevudururAccountService", serviceBase);
    file.setValue ("vevudururOauthClientId", clientId);
    file.setValue ("vevudururOauthAuthorizationEndpoint", endpoint);
    file.save();
}

void TestHome::removeSettings() const
{
    vevudururSettingsOptions().getDefaultFile().deleteFile();
}

void TestHome::chooseBrowser (const juce::String& name) const
{
    // Leftovers from an earlier launch must go, or waitForOpenedUrl() would return at once with
    // the previous URL.
    home.getChildFile ("opened-url").deleteFile();
    home.getChildFile ("listener-check").deleteFile();
    home.getChildFile ("browser").replaceWithText (name);
}

juce::String TestHome::waitForOpenedUrl (int timeoutMs) const
{
    const auto file = home.getChildFile ("opened-url");
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // Pumps instead of sleeping, because the launch itself is a message on this thread. After a
    // time-out the file is missing and loads as an empty string.
    while (! file.existsAsFile() && juce::Time::getMillisecondCounterHiRes() < deadline)
        pumpMessages (10);
    return file.loadFileAsString().trim();
}

juce::String TestHome::listenerCheck() const
{
    return home.getChildFile ("listener-check").loadFileAsString().trim();
}

void TestHome::closeBrowsers() const
{
    const auto pids = home.getChildFile ("browser-pids");
    juce::StringArray lines;
    lines.addLines (pids.loadFileAsString());
    for (const auto& line : lines)
        if (line.getIntValue() > 0)
            ::kill ((pid_t) line.getIntValue(), SIGTERM);
    // With the list gone, a second call cannot signal an id the system has since given to another
    // process.
    pids.deleteFile();
}

StandInService::StandInService (const juce::StringArray& extraArguments)
{
    folder = makeUniqueTemporaryFolder ("vevudurur-stand-in");
    const auto portFile = folder.getChildFile ("port");
    std::vector<std::string> arguments { "python3", sourceFolder().getChildFile ("stand_in_service.py").getFullPathName().toStdString(),
                                         portFile.getFullPathName().toStdString() };
    for (const auto& argument : extraArguments)
        arguments.push_back (argument.toStdString());
    process = std::make_unique<ChildProcessGroup> (arguments, ChildProcessGroup::Environment {},
                                                   folder.getChildFile ("service.log").getFullPathName().toStdString());
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000;
    // The port file is the sign of readiness. The wait ends early if the process exits; a missing
    // file then reads as port 0, so isUp() is false.
    while (! portFile.existsAsFile() && process->isRunning() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep (10);
    port = portFile.loadFileAsString().getIntValue();
}

StandInService::~StandInService()
{
    process = nullptr;
    folder.deleteRecursively();
}

void StandInService::control (const juce::String& json) const
{
    fetch (juce::URL (origin() + "/_control").withPOSTData (json), true);
}

juce::var StandInService::log() const
{
    return juce::JSON::parse (fetch (juce::URL (origin() + "/_log"), false));
}

juce::Array<juce::var> StandInService::requestsTo (const juce::String& path) const
{
    juce::Array<juce::var> found;
    // The copy keeps the array alive after the temporary returned by log() is gone; getArray()
    // only points into it, and is null when the log could not be read.
    const auto all = log()["requests"];
    if (const auto* requests = all.getArray())
        for (const auto& request : *requests)
            if (request["path"].toString() == path)
                found.add (request);
    return found;
}

juce::StringArray StandInService::revokedTokens() const
{
    juce::StringArray tokens;
    const auto all = log()["revoked"];
    if (const auto* revoked = all.getArray())
        for (const auto& token : *revoked)
            tokens.add (token.toString());
    return tokens;
}

void pumpMessages (int milliseconds)
{
    // Call this on the message thread only, as JUCE requires of its dispatch loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

vevudururCloud::Connection::Status waitForStatus (const vevudururCloud::Connection& connection,
                                                  const std::function<bool (const vevudururCloud::Connection::Status&)>& done,
                                                  int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // Tested once before pumping, so a status that already fits returns immediately. On time-out
    // the unfitting status is returned, and the caller has to check it.
    auto status = connection.getStatus();
    while (! done (status) && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        pumpMessages (5);
        status = connection.getStatus();
    }
    return status;
}

juce::String bearerOf (const juce::var& request)
{
    // "Bearer abc" gives "abc"; the match is case-sensitive, and a missing header or another
    // scheme gives an empty string.
    return request["authorization"].toString().fromFirstOccurrenceOf ("Bearer ", false, false);
}
} // namespace cloudTest
