/*
 * Carries out account requests on one background thread. A public call marks status as busy under
 * statusLock, posts a code in requestCode and wakes the thread, and run takes the code and does
 * the work. While busy is set further requests are refused, so a posted code is not overwritten by
 * another. A cancel acts twice: it raises a flag that the work reads between steps, and it cancels
 * the stream in flight.
 */
#include "cloud/Connection.h"

#include "cloud/ServiceReplies.h"

namespace vevudururCloud
{
namespace
{
enum RequestCode
{
    noRequest = 0,
    checkServiceRequest = 1,
    signInRequest = 2,
    signOutRequest = 3
};
} // namespace

Connection::Connection (std::function<Response()> request)
    : juce::Thread ("Vevudurur cloud connection"),
      healthRequest (std::move (request))
{
    // Has to be in place before startThread, because the new thread may call healthRequest at
    // once.
    if (! healthRequest)
        healthRequest = [this] { return defaultHealthRequest(); };
    startThread();
}

Connection::~Connection()
{
    // The exit flag is raised before the stream is cancelled, so the interrupted step already
    // finds shouldAbandon true. The notify is needed because an idle thread without a session
    // waits with no time limit.
    signalThreadShouldExit();
    notify();
    std::shared_ptr<juce::WebInputStream> inFlight;
    {
        const juce::ScopedLock lock (statusLock);
        inFlight = currentStream;
    }
    if (inFlight != nullptr)
        inFlight->cancel();
    // Every wait of the thread is bounded well below this, so it is never killed.
    stopThread (12000);
}

void Connection::requestHealthCheck()
{
    {
        const juce::ScopedLock lock (statusLock);
        if (status.busy)
            return;
        status.busy = true;
    }
    requestCode.exchange (checkServiceRequest);
    notify();
}

void Connection::beginSignIn()
{
    {
        const juce::ScopedLock lock (statusLock);
        if (status.busy || status.signedIn)
            return;
        status.busy = true;
        status.signInPending = true;
        status.accountMessage = "Opening Google in your browser...";
        // Clears a cancel left from earlier work before the request is posted; a cancel pressed
        // after this point counts against the new sign-in.
        cancelRequested.exchange (0);
    }
    requestCode.exchange (signInRequest);
    notify();
}

void Connection::signOut()
{
    {
        const juce::ScopedLock lock (statusLock);
        if (status.busy || ! status.signedIn)
            return;
        status.busy = true;
        // The account shows as signed out at once, before the thread has done anything.
        // sessionToken is not touched here because it belongs to the connection thread.
        status.signedIn = false;
        status.email.clear();
        status.accountMessage = "Signing out...";
    }
    requestCode.exchange (signOutRequest);
    notify();
}

void Connection::cancel()
{
    cancelRequested.exchange (1);
    // The copy keeps the stream alive even if the connection thread lets go of it meanwhile, and
    // the cancel call runs without holding statusLock.
    std::shared_ptr<juce::WebInputStream> inFlight;
    {
        const juce::ScopedLock lock (statusLock);
        inFlight = currentStream;
    }
    if (inFlight != nullptr)
        inFlight->cancel();
}

Connection::Status Connection::getStatus() const
{
    const juce::ScopedLock lock (statusLock);
    return status;
}

// Ends a request in the signed-out state and lets the next one in by clearing busy. Call it on the
// connection thread only, since it empties sessionToken.
void Connection::failSession (const juce::String& text)
{
    const juce::ScopedLock lock (statusLock);
    status.busy = false;
    status.signedIn = false;
    status.signInPending = false;
    status.email.clear();
    sessionToken.clear();
    status.accountMessage = text;
}

bool Connection::shouldAbandon() const
{
    return threadShouldExit() || cancelRequested.load() != 0;
}

void Connection::run()
{
    while (! threadShouldExit())
    {
        // Reading and clearing in one step means a code runs once, and a code posted during the
        // work is found on the next round.
        const int code = requestCode.exchange (noRequest);
        if (code == signInRequest || code == signOutRequest)
        {
            try
            {
                settings = ServiceSettings::load();
                if (code == signInRequest)
                    signInWithGoogle();
                else
                    performSignOut();
            }
            catch (...)
            {
                // Without this call an exception would leave busy set, and later requests would be
                // refused.
                failSession ("Sign-in could not complete. Try again.");
            }
        }
        else if (code != noRequest)
        {
            checkService();
        }
        else
        {
            const bool holdsSession = sessionToken.isNotEmpty();
            // A wait of -1 has no time limit. With a session, a false result means the interval
            // passed without a wake-up, and only then is the session checked. A notify that comes
            // just before the wait is not lost, as the thread's event stays signalled.
            const bool woken = wait (holdsSession ? sessionCheckIntervalMs.load() : -1);
            if (! woken && ! threadShouldExit() && sessionToken.isNotEmpty())
                idleSessionCheck();
        }
    }
}

void Connection::checkService()
{
    cancelRequested.exchange (0);
    bool connected = false;
    try
    {
        settings = ServiceSettings::load();
        connected = parseHealthResponse (healthRequest()).connected;
    }
    catch (...)
    {
        // Settings that fail to load and a request that throws both count as not connected. The
        // session check below runs either way.
        connected = false;
    }
    if (threadShouldExit())
        return;
    try
    {
        if (sessionToken.isNotEmpty())
            refreshSession();
    }
    catch (...)
    {
        // An unreadable answer to the session check leaves the session as it is.
    }
    // Only this path took the request, so only it clears busy; the session check may have
    // changed the account fields meanwhile, and they stay as it left them.
    const juce::ScopedLock lock (statusLock);
    status.busy = false;
    status.connected = connected;
}

void Connection::idleSessionCheck()
{
    // A cancel meant for a sign-in that has finished must not silence the minute's check.
    cancelRequested.exchange (0);
    try
    {
        refreshSession();
    }
    catch (...)
    {
    }
}
} // namespace vevudururCloud
