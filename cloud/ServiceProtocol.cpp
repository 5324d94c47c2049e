// The account service's side of the connection: one HTTP exchange, the service and session
// checks, and signing out.
#include "cloud/Connection.h"

#include "cloud/Utf8Bytes.h"

namespace vevudururCloud
{
namespace
{
constexpr int connectionTimeoutMs = 8000;
constexpr int healthByteCap = 8192;
constexpr int replyByteCap = 16384;
} // namespace

Connection::Response Connection::sendRequest (const juce::URL& url, const juce::String& verb,
                                              const juce::String& extraHeaders, int byteCap)
{
    auto stream = std::make_shared<juce::WebInputStream> (url, verb == "POST");
    stream->withExtraHeaders ("Accept: application/json\r\n" + extraHeaders)
        .withCustomRequestCommand (verb)
        .withConnectionTimeout (connectionTimeoutMs)
        .withNumRedirectsToFollow (0);
    {
        // Published under the lock, so cancel and the destructor either see this stream or
        // their flag is seen here.
        const juce::ScopedLock lock (statusLock);
        if (shouldAbandon())
            return {};
        currentStream = stream;
    }

    Response response;
    juce::MemoryBlock received;
    if (stream->connect (nullptr))
    {
        response.status = stream->getStatusCode();
        char chunk[1024];
        while (! shouldAbandon() && received.getSize() <= (size_t) byteCap)
        {
            const auto got = stream->read (chunk, (int) sizeof (chunk));
            if (got <= 0)
                break;
            received.append (chunk, (size_t) got);
        }
    }
    {
        // The finished stream is let go, so no connection to the service stays open.
        const juce::ScopedLock lock (statusLock);
        if (currentStream == stream)
            currentStream.reset();
    }

    if (shouldAbandon())
        return {}; // abandoned: no answer
    if (received.getSize() > (size_t) byteCap)
        response.tooLarge = true;
    else
        response.body = decodeUtf8 (received);
    return response;
}

Connection::Response Connection::serviceRequest (const char* path, const juce::String& body, const juce::String& bearerToken)
{
    if (settings.serviceBase.isEmpty())
        return {};
    juce::URL url (settings.serviceBase + path);
    juce::String headers;
    if (body.isNotEmpty())
    {
        url = url.withPOSTData (body);
        headers << "Content-Type: application/json\r\n";
    }
    if (bearerToken.isNotEmpty())
        headers << "Authorization: Bearer " << bearerToken << "\r\n";
    return sendRequest (url, body.isNotEmpty() ? "POST" : "GET", headers, juce::String (path) == "/health" ? healthByteCap : replyByteCap);
}

Connection::Response Connection::defaultHealthRequest()
{
    return serviceRequest ("/health", {}, {});
}

void Connection::refreshSession()
{
    const auto reply = serviceRequest ("/v1/me", {}, sessionToken);
    if (reply.status != 401 && reply.status != 403)
        return;
    // busy belongs to whichever request is being worked on, not to this check.
    const juce::ScopedLock lock (statusLock);
    status.signedIn = false;
    status.signInPending = false;
    status.email.clear();
    sessionToken.clear();
    status.accountMessage = "Your session expired. Sign in again.";
}

void Connection::performSignOut()
{
    cancelRequested.exchange (0);
    // The session may have expired while this request waited; then there is nothing to revoke.
    const bool revoked = sessionToken.isEmpty() || serviceRequest ("/v1/auth/logout", "{}", sessionToken).status == 200;
    const juce::ScopedLock lock (statusLock);
    sessionToken.clear();
    status.busy = false;
    status.signInPending = false;
    status.accountMessage = revoked ? "Signed out."
                                    : "Signed out locally. Server revocation could not be confirmed; the session expires within 7 days.";
}

void Connection::revokeDroppedToken (const juce::String& token)
{
    // Best effort: the cancel that dropped the token must not also stop its revocation.
    cancelRequested.exchange (0);
    serviceRequest ("/v1/auth/logout", "{}", token);
}
} // namespace vevudururCloud
