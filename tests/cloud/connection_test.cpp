// The connection thread end to end: the stand-in account service on a loopback port, and a
// real headless browser (or curl) started through the test's xdg-open.
#include "support/CloudTestBench.h"

#include "cloud/ServiceSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

using vevudururCloud::Connection;
using namespace cloudTest;

namespace
{
// Shared by the expiry test and the test with a request posted during a session check.
constexpr const char* expiredText = "Your session expired. Sign in again.";

class ConnectionTest : public StandInServiceTest
{
protected:
    static const TestHome& home() { return TestHome::get(); }

    // True as soon as no request is marked busy, whether it succeeded or failed. It says nothing
    // about the outcome, so tests check the other fields as well.
    static auto idle() { return [] (const Connection::Status& s) { return ! s.busy; }; }

    // Returns the status after the attempt, failed or not; callers assert on `signedIn`
    // themselves.
    static Connection::Status signIn (Connection& connection)
    {
        connection.beginSignIn();
        return waitForStatus (connection, idle());
    }

    // Waits until the service has logged a request to the path (count of them, at least).
    static bool waitForRequest (const juce::String& path, int count = 1, int timeoutMs = serviceWaitMs)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        // Asks the service's own log, so a request counts once it has arrived there, even if its
        // reply is still held back.
        while (service->requestsTo (path).size() < count)
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            // Pumping instead of sleeping lets messages be delivered in the test while it waits.
            pumpMessages (10);
        }
        return true;
    }

    static juce::String issuedToken()
    {
        // Takes the token from the first account request in the service's log, so the test needs
        // no access to the connection's memory. Empty if no such request has been made. After a
        // reset of the service the log starts over, so the token must be read before that.
        const auto me = service->requestsTo ("/v1/me");
        return me.isEmpty() ? juce::String() : bearerOf (me.getFirst());
    }
};
} // namespace

TEST_F (ConnectionTest, ServiceCheck)
{
    // The cases below embed this text as a JSON string, which is why it goes through `toString`
    // again for quoting. The replacement of "true," in the third case changes only the `database`
    // field, since the last field is followed by a brace and not by a comma.
    const auto readyBody = juce::String ("{\"service\": \"vevudurur-api\", \"database\": true, \"status\": \"foundation_ready\", "
                                         "\"version\": \"2\", \"customer_features_enabled\": true}");
    const struct
    {
        const char* what;
        juce::String control;
        bool serviceDown;
        bool connected;
    } cases[] = {
        { "a ready service", "{}", false, true },
        { "503", "{\"health\": {\"status\": 503, \"body\": " + juce::JSON::toString (readyBody) + "}}", false, false },
        { "a database that is down", "{\"health\": {\"status\": 200, \"body\": " + juce::JSON::toString (readyBody.replace ("true,", "false,")) + "}}", false, false },
        { "the service down", "{}", true, false },
    };
    for (const auto& c : cases)
    {
        service->control (c.control);
        useService (c.serviceDown ? deadServiceBase() : service->origin());
        Connection connection ({});
        connection.requestHealthCheck();
        const auto status = waitForStatus (connection, idle());
        EXPECT_FALSE (status.busy) << c.what;
        EXPECT_EQ (status.connected, c.connected) << c.what;
        EXPECT_FALSE (status.signedIn) << c.what;
        // Compared with a freshly made status: a service check on its own must not touch the
        // account text.
        EXPECT_EQ (status.accountMessage, Connection::Status().accountMessage) << c.what;
        // Removes the case's reply and its logged requests. The count of exactly one request
        // further down depends on that.
        service->control ("{\"reset\": true}");
    }

    // A second press while the first check runs is dropped: one request reaches the service.
    useService (service->origin());
    // Holds the first reply back for 300 ms, so the second call is sure to come while the first
    // check is still running.
    service->control ("{\"health_delay_ms\": 300}");
    Connection connection ({});
    connection.requestHealthCheck();
    connection.requestHealthCheck();
    EXPECT_TRUE (connection.getStatus().busy);
    EXPECT_TRUE (waitForStatus (connection, idle()).connected);
    EXPECT_EQ (service->requestsTo ("/health").size(), 1);

    // Without an https address nothing is sent at all.
    useService ("http://example.com");
    connection.requestHealthCheck();
    EXPECT_FALSE (waitForStatus (connection, idle()).connected);
    // Still the one request from before, so the refused address did not lead to a fallback on the
    // earlier one.
    EXPECT_EQ (service->requestsTo ("/health").size(), 1);
}

TEST_F (ConnectionTest, SettingsComeFromTheSettingsFileWithBuiltInDefaults)
{
    using vevudururCloud::ServiceSettings;
    // With no settings file, each value must come from the built-in defaults.
    home().removeSettings();
    auto settings = ServiceSettings::load();
    EXPECT_EQ (settings.serviceBase, "https://api.vevudurur.com");
    EXPECT_EQ (settings.oauthClientId, "vevudurur-desktop.apps.googleusercontent.com");
    EXPECT_EQ (settings.authorizationEndpoint, "https://accounts.google.com/o/oauth2/v2/auth");

    // All three values are changed at once, so a key that is read from the wrong place or ignored
    // shows up.
    home().writeSettings ("https://accounts.example.org", "my-client", "http://127.0.0.1:9/auth");
    settings = ServiceSettings::load();
    EXPECT_EQ (settings.serviceBase, "https://accounts.example.org");
    EXPECT_EQ (settings.oauthClientId, "my-client");
    EXPECT_EQ (settings.authorizationEndpoint, "http://127.0.0.1:9/auth");
}

TEST_F (ConnectionTest, GivenServiceCheckIsUsedAndItsFailuresMeanNotConnected)
{
    // `customer_features_enabled` is false here, and the reply must count as connected
    // nevertheless.
    const auto ready = "{\"service\": \"vevudurur-api\", \"database\": true, \"status\": \"foundation_ready\", "
                       "\"version\": \"2\", \"customer_features_enabled\": false}";
    const struct
    {
        const char* what;
        std::function<Connection::Response()> request;
        bool connected;
    } cases[] = {
        { "a ready reply", [ready] { return Connection::Response { 200, ready, false }; }, true },
        { "a throwing check", []() -> Connection::Response { throw std::runtime_error ("no network"); }, false },
    };
    for (const auto& c : cases)
    {
        // The function handed in takes the place of the network request. An exception thrown in it
        // has to end as "not connected" with `busy` cleared, and must not escape the connection's
        // thread.
        Connection connection (c.request);
        connection.requestHealthCheck();
        const auto status = waitForStatus (connection, idle());
        EXPECT_FALSE (status.busy) << c.what;
        EXPECT_EQ (status.connected, c.connected) << c.what;
    }
    EXPECT_TRUE (service->requestsTo ("/health").isEmpty());
}

TEST_F (ConnectionTest, HttpsPeerIsChecked)
{
    // A self-signed certificate for 127.0.0.1: curl given it as the authority reaches the
    // service, the connection (which trusts only the system's authorities) must not.
    const auto folder = home().folder().getChildFile ("tls");
    folder.createDirectory();
    const auto cert = folder.getChildFile ("cert.pem").getFullPathName();
    const auto key = folder.getChildFile ("key.pem").getFullPathName();
    // The address has to be in the certificate's subject alternative name, because clients check
    // an IP address against that entry. Without it curl would refuse the certificate too, and the
    // test could not tell the two reasons apart.
    const auto made = std::system (("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
                                    "-keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1").toRawUTF8());
    ASSERT_EQ (made, 0);
    StandInService tls ({ "--tls", cert, key });
    ASSERT_TRUE (tls.isUp());
    const auto base = "https://127.0.0.1:" + juce::String (tls.origin().fromLastOccurrenceOf (":", false, false));
    // Proves that the server answers over TLS when its certificate is accepted. Only then does the
    // failed check below point to the certificate and not to a server that is down.
    const auto probe = std::system (("curl --silent --fail --noproxy '*' --max-time 10 --cacert '" + cert + "' -H 'Accept: application/json' "
                                     + base + "/health >/dev/null").toRawUTF8());
    ASSERT_EQ (probe, 0) << "the TLS stand-in does not answer";

    useService (base);
    Connection connection ({});
    connection.requestHealthCheck();
    EXPECT_FALSE (waitForStatus (connection, idle()).connected);

    const auto log = folder.getChildFile ("log.json");
    // The log is fetched with curl as well, since reaching this server takes the extra authority.
    ASSERT_EQ (std::system (("curl --silent --noproxy '*' --max-time 10 --cacert '" + cert + "' " + base + "/_log -o '"
                             + log.getFullPathName() + "'").toRawUTF8()), 0);
    const auto requests = juce::JSON::parse (log);
    ASSERT_TRUE (requests["requests"].isArray());
    EXPECT_EQ (requests["requests"].size(), 1) << "only curl's own request may have reached the service";
}

TEST_F (ConnectionTest, SignInInTheBrowserSessionChecksAndSignOut)
{
    home().chooseBrowser ("chromium");
    Connection connection ({});
    // A short interval, so the idle session checks happen within the test's running time.
    vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (connection, 400);

    connection.signOut(); // not signed in: nothing happens
    EXPECT_FALSE (connection.getStatus().busy);

    connection.beginSignIn();
    // Read right after the call, without waiting: the busy and pending flags must be set before
    // `beginSignIn` returns, or a card drawn at that moment would still offer the button.
    auto status = connection.getStatus();
    EXPECT_TRUE (status.busy);
    EXPECT_TRUE (status.signInPending);
    EXPECT_EQ (status.accountMessage, "Opening Google in your browser...");

    const auto opened = juce::URL (home().waitForOpenedUrl (serviceWaitMs));
    EXPECT_EQ (connection.getStatus().accountMessage, "Finish signing in in your browser. No Gmail, Drive or Calendar access is requested.");
    // The order is checked because the values below are read by position: 0 is the client ID, 1
    // the redirect address, 3 the scope and 7 the challenge method.
    EXPECT_EQ (opened.getParameterNames().joinIntoString (","),
               "client_id,redirect_uri,response_type,scope,state,nonce,code_challenge,code_challenge_method");
    EXPECT_EQ (opened.getParameterValues()[0], StandInService::clientId);
    EXPECT_TRUE (opened.getParameterValues()[1].startsWith ("http://127.0.0.1:")) << opened.toString (true);
    EXPECT_EQ (opened.getParameterValues()[3], "openid email");
    EXPECT_EQ (opened.getParameterValues()[7], "S256");
    EXPECT_EQ (home().listenerCheck(), "not inherited");

    status = waitForStatus (connection, idle());
    ASSERT_TRUE (status.signedIn) << status.accountMessage;
    EXPECT_TRUE (status.connected);
    EXPECT_FALSE (status.signInPending);
    EXPECT_EQ (status.email, "player@example.com");
    EXPECT_EQ (status.accountMessage, "Signed in.");

    // The exchange carried what the service needs, in order; the stand-in checked the verifier.
    const auto exchanges = service->requestsTo ("/v1/auth/google");
    ASSERT_EQ (exchanges.size(), 1);
    EXPECT_TRUE (exchanges[0]["body"].toString().startsWith ("{\"challenge\":")) << exchanges[0]["body"].toString();
    // Taken from the service's log and used below to search the files, to compare later checks and
    // to confirm the revocation.
    const auto token = issuedToken();
    EXPECT_EQ (token.length(), 43);

    // The token is kept in memory only: nothing the program can write holds it.
    for (const auto& file : home().folder().findChildFiles (juce::File::findFiles, true))
    {
        // The browser's profile is left out, because the browser writes it and not the program.
        if (! file.getFullPathName().contains ("chromium-profile"))
        {
            EXPECT_FALSE (file.loadFileAsString().contains (token)) << file.getFullPathName();
        }
    }

    connection.beginSignIn(); // already signed in: nothing happens
    EXPECT_FALSE (connection.getStatus().busy);

    // Each idle interval checks the session once, and a 500 leaves it alone.
    service->control ("{\"me\": \"error-500\"}");
    const auto checksBefore = service->requestsTo ("/v1/me").size();
    // Two further checks are needed: the first gets the 500, and the second shows that the session
    // was kept and is still being checked. At 400 ms apart they fit well into the five seconds.
    ASSERT_TRUE (waitForRequest ("/v1/me", checksBefore + 2, 5000));
    for (const auto& check : service->requestsTo ("/v1/me"))
        EXPECT_EQ (bearerOf (check), token);
    status = connection.getStatus();
    EXPECT_TRUE (status.signedIn);
    EXPECT_EQ (status.accountMessage, "Signed in.");

    // A service check while signed in checks the session too and leaves the account alone.
    vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (connection, 60000);
    service->control ("{\"me\": \"ok\"}");
    // Longer than the old 400 ms interval, so a wait that started with it has run out before the
    // requests are counted.
    pumpMessages (500); // the wait that began before the change ends first
    const auto checksThen = service->requestsTo ("/v1/me").size();
    connection.requestHealthCheck();
    status = waitForStatus (connection, idle());
    EXPECT_TRUE (status.connected);
    EXPECT_TRUE (status.signedIn);
    EXPECT_EQ (status.email, "player@example.com");
    EXPECT_EQ (status.accountMessage, "Signed in.");
    EXPECT_EQ (service->requestsTo ("/v1/me").size(), checksThen + 1);

    connection.signOut();
    // Read at once: the account is cleared locally before the service has answered, while `busy`
    // stays set until the revocation is finished.
    status = connection.getStatus();
    EXPECT_TRUE (status.busy);
    EXPECT_FALSE (status.signedIn);
    EXPECT_EQ (status.email, "");
    EXPECT_EQ (status.accountMessage, "Signing out...");
    status = waitForStatus (connection, idle());
    EXPECT_EQ (status.accountMessage, "Signed out.");
    EXPECT_TRUE (service->revokedTokens().contains (token));
}

TEST_F (ConnectionTest, SessionExpiresOn401Or403)
{
    for (const auto* mode : { "expired-401", "expired-403" })
    {
        service->control ("{\"reset\": true}");
        Connection connection ({});
        // Once signed in, the test makes no request of its own; the idle check every 300 ms has to
        // discover the expiry.
        vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (connection, 300);
        ASSERT_TRUE (signIn (connection).signedIn) << mode;
        service->control (juce::String ("{\"me\": \"") + mode + "\"}");
        // Waiting for `idle()` would return at once, because the connection is already idle after
        // signing in. The loss of the session is the event to wait for.
        const auto status = waitForStatus (connection, [] (const Connection::Status& s) { return ! s.signedIn; });
        EXPECT_FALSE (status.signedIn) << mode;
        EXPECT_FALSE (status.busy) << mode;
        EXPECT_EQ (status.email, "") << mode;
        EXPECT_EQ (status.accountMessage, expiredText) << mode;

        // Signed out now: the next interval sends nothing more.
        const auto checks = service->requestsTo ("/v1/me").size();
        // More than two intervals of 300 ms, so a check that was still scheduled would have shown
        // up in the log.
        pumpMessages (700);
        EXPECT_EQ (service->requestsTo ("/v1/me").size(), checks) << mode;
    }
}

TEST_F (ConnectionTest, SignInFailuresAndTheirTexts)
{
    const struct
    {
        const char* what;
        juce::String control;
        bool serviceDown;
        juce::String text;
        bool tokenIssued; // a token reached the program and must be revoked again
    } cases[] = {
        { "service down", "{}", true, "Sign-in service unavailable. Try again later.", false },
        { "challenge refused", "{\"challenge\": \"unavailable\"}", false, "Sign-in service unavailable. Try again later.", false },
        { "another client id", "{\"challenge\": \"wrong-client\"}", false, "Sign-in service unavailable. Try again later.", false },
        { "a bad nonce", "{\"challenge\": \"bad-nonce\"}", false, "Sign-in service unavailable. Try again later.", false },
        { "declined at Google", "{\"authorize\": \"deny\"}", false, "Google sign-in was declined.", false },
        { "exchange answered 503", "{\"exchange\": \"unavailable\"}", false, "Google sign-in is temporarily unavailable. Try again later.", false },
        { "a bad access token", "{\"exchange\": \"bad-token\"}", false, "Vevudurur could not verify your Google sign-in. Try again.", false },
        { "an account without e-mail", "{\"me\": \"no-email\"}", false, "Could not load your account. Please sign in again.", true },
    };
    for (const auto& c : cases)
    {
        service->control ("{\"reset\": true}");
        // The case's setting goes on top of the reset, so nothing from the case before remains
        // active.
        service->control (c.control);
        useService (c.serviceDown ? deadServiceBase() : service->origin());
        Connection connection ({});
        const auto status = signIn (connection);
        EXPECT_EQ (status.accountMessage, c.text) << c.what;
        EXPECT_FALSE (status.signedIn) << c.what;
        EXPECT_FALSE (status.signInPending) << c.what;
        EXPECT_EQ (status.email, "") << c.what;
        // In this case the exchange succeeded and the account request failed afterwards. The
        // service therefore holds a valid session that nobody will use, and the connection has to
        // revoke it.
        if (c.tokenIssued)
        {
            ASSERT_TRUE (waitForRequest ("/v1/auth/logout")) << c.what;
            // Compares the whole list: exactly this token and no second revocation.
            EXPECT_EQ (service->revokedTokens(), juce::StringArray (issuedToken())) << c.what;
        }
        else if (! c.serviceDown)
        {
            // Gives a mistaken logout request time to arrive before its absence is checked. The
            // case with the service down is left out, as its requests do not go to this service.
            pumpMessages (200);
            EXPECT_TRUE (service->requestsTo ("/v1/auth/logout").isEmpty()) << c.what;
        }
    }
}

TEST_F (ConnectionTest, CancelWhileTheBrowserIsOpen)
{
    // The address is recorded but no browser follows it, so the sign-in stays waiting at its
    // loopback port until it is cancelled.
    home().chooseBrowser ("none");
    Connection connection ({});
    connection.beginSignIn();
    ASSERT_TRUE (home().waitForOpenedUrl (serviceWaitMs).isNotEmpty());
    const auto started = juce::Time::getMillisecondCounterHiRes();
    connection.cancel();
    const auto status = waitForStatus (connection, idle(), 2000);
    // The bound shows that the cancel wakes the waiting thread, and that it does not sit out a
    // longer timeout.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 300.0);
    EXPECT_EQ (status.accountMessage, "Sign-in cancelled.");
    EXPECT_FALSE (status.signInPending);

    // The loopback port is closed again.
    const auto port = juce::URL (home().waitForOpenedUrl (0)).getParameterValues()[1].fromLastOccurrenceOf (":", false, false).getIntValue();
    juce::StreamingSocket late;
    EXPECT_FALSE (late.connect ("127.0.0.1", port, 500));
}

TEST_F (ConnectionTest, CancelDuringTheAccountRequestRevokesTheIssuedToken)
{
    // Holds the account reply back for three seconds. By then the exchange is done and a token has
    // been issued, which is the moment this test needs for its cancel.
    service->control ("{\"me_delay_ms\": 3000}");
    Connection connection ({});
    connection.beginSignIn();
    ASSERT_TRUE (waitForRequest ("/v1/me")) << connection.getStatus().accountMessage << "\n"
                                             << juce::JSON::toString (service->log()) << "\n"
                                             << home().waitForOpenedUrl (0) << "\n" << home().listenerCheck();
    connection.cancel();
    const auto status = waitForStatus (connection, idle());
    EXPECT_EQ (status.accountMessage, "Sign-in cancelled.");
    EXPECT_FALSE (status.signedIn);
    // The status may turn idle before the revocation has reached the service, so the request is
    // waited for separately.
    ASSERT_TRUE (waitForRequest ("/v1/auth/logout"));
    EXPECT_EQ (service->revokedTokens(), juce::StringArray (issuedToken()));
}

TEST_F (ConnectionTest, SignOutWithoutTheServiceStillSignsOutLocally)
{
    const struct
    {
        const char* what;
        bool serviceDown;
        juce::String control;
    } cases[] = {
        { "service unreachable", true, "{}" },
        { "revocation refused", false, "{\"logout\": \"error-500\"}" },
    };
    for (const auto& c : cases)
    {
        service->control ("{\"reset\": true}");
        Connection connection ({});
        // Signs in while the service still works; the fault is switched on afterwards, so it hits
        // the sign-out alone.
        ASSERT_TRUE (signIn (connection).signedIn) << c.what;
        service->control (c.control);
        if (c.serviceDown)
            useService (deadServiceBase());
        connection.signOut();
        const auto status = waitForStatus (connection, idle());
        // Both faults end in the same text: the local sign-out stands, and the player is told that
        // the server did not confirm it.
        EXPECT_EQ (status.accountMessage, "Signed out locally. Server revocation could not be confirmed; the session expires within 7 days.") << c.what;
        EXPECT_FALSE (status.signedIn) << c.what;
        // The token is gone with the sign-out: a service check sends no session check.
        useService (service->origin());
        // Counted after the sign-out, so the comparison covers only what the following service
        // check sends.
        const auto checks = service->requestsTo ("/v1/me").size();
        connection.requestHealthCheck();
        EXPECT_TRUE (waitForStatus (connection, idle()).connected) << c.what;
        EXPECT_EQ (service->requestsTo ("/v1/me").size(), checks) << c.what;
    }
}

TEST_F (ConnectionTest, IdleSessionCheckLeavesAPostedRequestBusy)
{
    Connection connection ({});
    vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (connection, 300);
    ASSERT_TRUE (signIn (connection).signedIn);
    const auto checks = service->requestsTo ("/v1/me").size();
    // The delays set the order of events. The session check is answered with 401 after 600 ms, and
    // the service check takes 1000 ms from the time it is posted, so the expiry arrives while the
    // posted request is still open.
    service->control ("{\"me\": \"expired-401\", \"me_delay_ms\": 600, \"health_delay_ms\": 1000}");
    ASSERT_TRUE (waitForRequest ("/v1/me", checks + 1)); // the interval's check is in flight

    // Posted while that check runs; the check's expiry must not end this request's busy state.
    connection.requestHealthCheck();
    auto status = waitForStatus (connection, [] (const Connection::Status& s) { return ! s.signedIn; });
    EXPECT_EQ (status.accountMessage, expiredText);
    // The idle check must not clear a busy flag that belongs to the service check.
    EXPECT_TRUE (status.busy);
    status = waitForStatus (connection, idle());
    EXPECT_TRUE (status.connected);
    // The finished service check reports the connection but leaves the expiry text in place, so
    // the player still sees why the session ended.
    EXPECT_EQ (status.accountMessage, expiredText);
}

TEST_F (ConnectionTest, NoSignOutRequestWithoutAToken)
{
    Connection connection ({});
    vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (connection, 300);
    ASSERT_TRUE (signIn (connection).signedIn);
    const auto checks = service->requestsTo ("/v1/me").size();
    // The 600 ms delay leaves time to call `signOut` before the 401 comes back.
    service->control ("{\"me\": \"expired-401\", \"me_delay_ms\": 600}");
    ASSERT_TRUE (waitForRequest ("/v1/me", checks + 1)); // the interval's check is in flight

    // Signed in as far as the card knows; the check in flight then finds the session expired
    // before the sign-out runs, and there is no token left to send.
    connection.signOut();
    const auto status = waitForStatus (connection, idle());
    EXPECT_FALSE (status.signedIn);
    // The plain text is expected and not the one about unconfirmed revocation: with the session
    // already expired, there was nothing to revoke on the server.
    EXPECT_EQ (status.accountMessage, "Signed out.");
    EXPECT_TRUE (service->requestsTo ("/v1/auth/logout").isEmpty());
}

TEST_F (ConnectionTest, DestructorDuringEachRequestReturnsPromptly)
{
    // Tells the loop below how to get each request under way: which call to make, whether to sign
    // in first and which browser to use.
    enum Step
    {
        checkingService,
        waitingForBrowser,
        signingIn,
        signingOut,
        checkingSession
    };
    const struct
    {
        const char* what;
        juce::String control;
        Step step;
        juce::String path; // the request in flight when the connection goes
    } cases[] = {
        { "service check", "{\"health\": \"stall\"}", checkingService, "/health" },
        { "challenge", "{\"challenge\": \"stall\"}", signingIn, "/v1/auth/challenge" },
        { "browser wait", "{}", waitingForBrowser, "/o/oauth2/v2/auth" },
        { "code exchange", "{\"exchange\": \"stall\"}", signingIn, "/v1/auth/google" },
        { "account request", "{\"me\": \"stall\"}", signingIn, "/v1/me" },
        { "sign-out", "{\"logout\": \"stall\"}", signingOut, "/v1/auth/logout" },
        { "session check", "{\"me\": \"stall\"}", checkingSession, "/v1/me" },
    };
    for (const auto& c : cases)
    {
        service->control ("{\"reset\": true}");
        // With "none" the sign-in stops at the browser wait. The other sign-in cases need
        // something to follow the address, or they would not reach their later requests.
        home().chooseBrowser (c.step == waitingForBrowser ? "none" : "curl");
        // Held by pointer so that the moment of destruction can be chosen and timed.
        auto connection = std::make_unique<Connection> (std::function<Connection::Response()> {});
        // These two steps need a session first. The sign-in runs against a service that answers
        // normally, because a stalled account request would already stop the sign-in itself.
        if (c.step == signingOut || c.step == checkingSession)
        {
            if (c.step == checkingSession)
                vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (*connection, 300);
            ASSERT_TRUE (signIn (*connection).signedIn) << c.what;
            // Also clears the log. Otherwise the account request made during the sign-in would
            // satisfy the wait for "/v1/me" before the idle check had been sent.
            service->control ("{\"reset\": true}");
        }
        service->control (c.control);
        // The session check has no call here: after signing in, the 300 ms interval sends it by
        // itself.
        if (c.step == checkingService)
            connection->requestHealthCheck();
        else if (c.step == signingOut)
            connection->signOut();
        else if (c.step != checkingSession)
            connection->beginSignIn();

        // In this case the table's path is not requested by anyone, since no browser is running.
        // The recorded address is the sign that the step has been reached.
        if (c.step == waitingForBrowser)
            ASSERT_TRUE (home().waitForOpenedUrl (serviceWaitMs).isNotEmpty()) << c.what;
        else
            ASSERT_TRUE (waitForRequest (c.path)) << c.what;
        // Lets the connection settle into waiting for the reply, so the destructor meets a request
        // that is truly in progress.
        pumpMessages (100);

        // JUCE's curl stream sees a cancel at its next poll, at most a second later; the bound
        // leaves room for a loaded machine and is far below the thread kill at 12 s.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        // Runs the destructor here, between the two time readings, and not at the end of the loop
        // body.
        connection = nullptr;
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1500.0) << c.what;
    }
}
