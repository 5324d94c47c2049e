#pragma once

#include "cloud/ServiceSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace vevudururCloud
{
// The system's only network client: a thread that carries out, one at a time, the requests
// of the account card (check the service, sign in with Google, sign out), keeps the session
// token in memory only and checks the session once a minute while signed in. The message
// thread never waits for the network: it posts a request code and reads a copy of Status.
class Connection : public juce::Thread
{
public:
    // One HTTP result. status 0 means no answer.
    struct Response
    {
        int status = 0;
        juce::String body;
        bool tooLarge = false; // the reply exceeded its byte cap and its body was dropped
    };

    struct Status
    {
        bool busy = false;
        bool connected = false;
        bool signedIn = false;
        bool signInPending = false;
        juce::String email;
        juce::String accountMessage { "Sign in with Google to connect your Vevudurur account." };
    };

    // An empty function installs the built-in service check.
    explicit Connection (std::function<Response()> healthRequest);
    ~Connection() override;

    void requestHealthCheck();
    void beginSignIn();
    void signOut();
    void cancel();
    Status getStatus() const;

private:
    void run() override;
    void checkService();
    void idleSessionCheck();
    void failSession (const juce::String& text);
    bool shouldAbandon() const;

    // The account service's side of the work (the protocol and the sign-in sequence).
    Response sendRequest (const juce::URL& url, const juce::String& verb, const juce::String& extraHeaders, int byteCap);
    // A request to the account service: a POST when body is not empty, else a GET.
    Response serviceRequest (const char* path, const juce::String& body, const juce::String& bearerToken);
    Response defaultHealthRequest();
    void signInWithGoogle();
    void performSignOut();
    void refreshSession();
    void revokeDroppedToken (const juce::String& token);

    std::function<Response()> healthRequest;
    std::atomic<int> requestCode { 0 };     // 0 none, 1 check the service, 2 sign in, 3 sign out
    std::atomic<int> cancelRequested { 0 };
    juce::String sessionToken;              // connection thread only; never stored, logged or shown
    mutable juce::CriticalSection statusLock;
    Status status;                          // guarded by statusLock
    std::shared_ptr<juce::WebInputStream> currentStream; // guarded by statusLock

    ServiceSettings settings;               // connection thread only: re-read for every request
    std::atomic<int> sessionCheckIntervalMs { 60000 };

    friend struct ConnectionTestAccess;     // lets tests run the minute's session check sooner

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Connection)
};
} // namespace vevudururCloud
