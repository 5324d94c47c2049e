#pragma once

#include "cloud/Connection.h"
#include "e2e/support/ChildProcessGroup.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace vevudururCloud
{
// Lets the tests run the minute's session check sooner.
struct ConnectionTestAccess
{
    static void setSessionCheckInterval (Connection& connection, int milliseconds)
    {
        connection.sessionCheckIntervalMs.store (milliseconds);
    }
};
} // namespace vevudururCloud

namespace cloudTest
{
// The test program's own HOME (so the settings file is never a real user's), with the test
// browser launcher first on PATH. Made once per program, before any connection thread runs,
// because the environment must not change under running threads.
class TestHome
{
public:
    static TestHome& get();
    ~TestHome();

    juce::File folder() const { return home; }
    void writeSettings (const juce::String& serviceBase, const juce::String& clientId, const juce::String& endpoint) const;
    void removeSettings() const;

    // Which browser the launcher starts next: "chromium", "curl" or "none".
    void chooseBrowser (const juce::String& name) const;
    // The URL the launcher was given, once it has been (empty after the time-out).
    juce::String waitForOpenedUrl (int timeoutMs) const;
    // Whether the launcher inherited the sign-in listener: "inherited" or "not inherited".
    juce::String listenerCheck() const;
    // Ends the browsers the launcher left running.
    void closeBrowsers() const;

private:
    TestHome();
    juce::File home;
};

// The stand-in account service (tests/cloud/stand_in_service.py) on a free loopback port.
class StandInService
{
public:
    explicit StandInService (const juce::StringArray& extraArguments = {});
    ~StandInService();

    bool isUp() const { return port > 0; }
    juce::String origin() const { return "http://127.0.0.1:" + juce::String (port); }
    juce::String authorizationEndpoint() const { return origin() + "/o/oauth2/v2/auth"; }

    // Merges endpoint behaviours, e.g. {"me": "expired-401"}; "reset" true starts afresh.
    void control (const juce::String& json) const;
    // The requests the service received at a path, oldest first, as the service logged them.
    juce::Array<juce::var> requestsTo (const juce::String& path) const;
    juce::StringArray revokedTokens() const;
    // Everything the service received, for a failing test to show.
    juce::var log() const;

    static constexpr const char* clientId = "vevudurur-test.apps.googleusercontent.com";

private:

    juce::File folder;
    std::unique_ptr<ChildProcessGroup> process;
    int port = 0;
};

// A suite sharing one stand-in service: each test starts with it reset, the settings file
// pointing at it and curl as the browser.
class StandInServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The connection posts the browser's launch to the message thread, and JUCE drops a
        // message posted before the message manager exists: make it before any connection.
        juce::MessageManager::getInstance();
        TestHome::get();
        service = std::make_unique<StandInService>();
    }

    static void TearDownTestSuite() { service = nullptr; }

    void SetUp() override
    {
        ASSERT_TRUE (service->isUp());
        service->control ("{\"reset\": true}");
        useService (service->origin());
        TestHome::get().chooseBrowser ("curl");
    }

    void TearDown() override { TestHome::get().closeBrowsers(); }

    static void useService (const juce::String& base)
    {
        TestHome::get().writeSettings (base, StandInService::clientId, service->authorizationEndpoint());
    }

    static inline std::unique_ptr<StandInService> service;
};

// How long a test waits for the browser or the service before it fails: a headless browser
// can take many seconds to start under the sanitizers on a loaded machine.
constexpr int serviceWaitMs = 45000;

// Runs the message loop (the browser is opened from it) until the status satisfies the
// predicate or the time is up; returns the last status seen.
vevudururCloud::Connection::Status waitForStatus (const vevudururCloud::Connection& connection,
                                                  const std::function<bool (const vevudururCloud::Connection::Status&)>& done,
                                                  int timeoutMs = serviceWaitMs);
void pumpMessages (int milliseconds);
// A loopback service base where nothing listens.
juce::String deadServiceBase();
// The bearer token of a logged request, or empty.
juce::String bearerOf (const juce::var& request);
} // namespace cloudTest
