// Google sign-in: an OAuth 2.0 authorisation-code flow with PKCE in the user's default
// browser, redirected to a one-shot listener on 127.0.0.1; the account service then
// exchanges the code for a session token of its own.
#include "cloud/Connection.h"

#include "cloud/Base64Url.h"
#include "cloud/LoopbackListener.h"
#include "cloud/Pkce.h"
#include "cloud/ServiceReplies.h"

#include <juce_events/juce_events.h>

namespace vevudururCloud
{
namespace
{
// Five minutes for the user to finish in the browser.
constexpr int browserWaitMs = 300000;

// The browser is opened on the message thread, never from the connection thread.
class LaunchBrowserMessage : public juce::CallbackMessage
{
public:
    // The message owns its copy of the address, because post returns before messageCallback runs.
    explicit LaunchBrowserMessage (juce::URL target) : url (std::move (target)) {}
    void messageCallback() override { url.launchInDefaultBrowser(); }

private:
    const juce::URL url;
};

juce::String exchangeBody (const SignInChallenge& challenge, const juce::String& code, const juce::String& verifier,
                           const juce::String& redirectUri)
{
    auto* object = new juce::DynamicObject();
    // The var takes shared ownership of the object, so it is freed on return while the raw pointer
    // still serves to fill it.
    const juce::var body (object);
    object->setProperty ("challenge", challenge.challenge);
    object->setProperty ("code", code);
    object->setProperty ("code_verifier", verifier);
    object->setProperty ("redirect_uri", redirectUri);
    return juce::JSON::toString (body, true);
}
} // namespace

// Runs the whole sign-in on the connection thread and blocks at each step. The early exits go
// through failSession, which clears busy and signInPending, and the token is stored only once the
// account's email is known. The listener must be open before the browser starts, since its port is
// part of the redirect address.
void Connection::signInWithGoogle()
{
    // Two separate random values: the verifier stays out of the browser, which gets only the
    // challenge derived from it, and goes to the service with the code. The state travels through
    // the browser and ties the callback to this attempt.
    const auto verifier = makeRandomToken();
    const auto state = makeRandomToken();
    if (! isBase64UrlToken (verifier) || ! isBase64UrlToken (state))
        return failSession ("Could not create secure sign-in. Try again.");

    // After every step that a cancel can cut short, the cancel is what the user is told.
    const auto challengeReply = serviceRequest ("/v1/auth/challenge", "{}", {});
    if (shouldAbandon())
        return failSession ("Sign-in cancelled.");
    const auto challenge = readSignInChallenge (challengeReply, settings.oauthClientId);
    if (! challenge || settings.authorizationEndpoint.isEmpty())
        return failSession ("Sign-in service unavailable. Try again later.");

    LoopbackListener listener;
    if (! listener.open())
        return failSession ("Could not open a local sign-in callback. Check your firewall.");
    const auto port = listener.getPort();
    if (port <= 0)
        return failSession ("Could not open sign-in callback.");
    // The same string goes into the browser request and the later exchange, because OAuth requires
    // the two redirect addresses to match.
    const auto redirectUri = "http://127.0.0.1:" + juce::String (port) + "/";

    const auto authorisation = juce::URL (settings.authorizationEndpoint)
                                   .withParameter ("client_id", settings.oauthClientId)
                                   .withParameter ("redirect_uri", redirectUri)
                                   .withParameter ("response_type", "code")
                                   .withParameter ("scope", "openid email")
                                   .withParameter ("state", state)
                                   .withParameter ("nonce", challenge->nonce)
                                   .withParameter ("code_challenge", pkceChallengeFor (verifier))
                                   .withParameter ("code_challenge_method", "S256");
    {
        // The lock is held for the message only. Keeping it through the browser wait would block
        // getStatus, and with it the message thread, for up to five minutes.
        const juce::ScopedLock lock (statusLock);
        status.accountMessage = "Finish signing in in your browser. No Gmail, Drive or Calendar access is requested.";
    }
    (new LaunchBrowserMessage (authorisation))->post();

    const auto result = listener.waitForCallback (state, [this] { return shouldAbandon(); }, browserWaitMs);
    listener.close();
    // Tested before the result, so that a cancelled wait is reported as a cancel and not as a
    // timeout.
    if (cancelRequested.load() != 0)
        return failSession ("Sign-in cancelled.");
    if (result == "!denied")
        return failSession ("Google sign-in was declined.");
    if (result.isEmpty() || threadShouldExit())
        return failSession ("Sign-in timed out. Please try again.");

    const auto exchange = serviceRequest ("/v1/auth/google", exchangeBody (*challenge, result, verifier, redirectUri), {});
    if (shouldAbandon())
        return failSession ("Sign-in cancelled.");
    // A 503 gets its own message, as it speaks of the service's state and not of the user's
    // sign-in.
    if (exchange.status == 503)
        return failSession ("Google sign-in is temporarily unavailable. Try again later.");
    const auto token = readAccessToken (exchange);
    if (token.isEmpty())
        return failSession ("Vevudurur could not verify your Google sign-in. Try again.");

    const auto email = readAccountEmail (serviceRequest ("/v1/me", {}, token));
    // Read once, so the branch and the message agree even if a cancel arrives between them. This
    // is also the last look at the flag: a later cancel does not undo the sign-in.
    const bool cancelled = shouldAbandon();
    if (cancelled || email.isEmpty())
    {
        // Clears busy before the network call below, so the user need not wait for it. A request
        // made meanwhile stays in requestCode until this method returns. The token is passed on
        // directly because sessionToken never held it.
        failSession (cancelled ? "Sign-in cancelled." : "Could not load your account. Please sign in again.");
        // The service issued this token; dropping it here would leave it valid there.
        revokeDroppedToken (token);
        return;
    }

    // The fields change under one lock, so a copy from getStatus cannot show signedIn without the
    // email.
    const juce::ScopedLock lock (statusLock);
    sessionToken = token;
    status.busy = false;
    status.connected = true;
    status.signedIn = true;
    status.signInPending = false;
    status.email = email;
    status.accountMessage = "Signed in.";
}
} // namespace vevudururCloud
