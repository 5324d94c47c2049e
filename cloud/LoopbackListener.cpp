/*
 * Waits on a loopback port for the HTTP redirect that ends a browser sign-in. open must succeed
 * first, because getPort reports the port it bound. waitForCallback then polls the listener and
 * hands each accepted connection to serve, which reads the request, lets parseLoopbackCallback
 * judge it against the expected state and port, answers the browser and closes the connection. An
 * empty result means the request was not this sign-in's, and the loop goes on to the next
 * connection.
 */
#include "cloud/LoopbackListener.h"

#include "cloud/LoopbackCallback.h"
#include "cloud/Utf8Bytes.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace vevudururCloud
{
namespace
{
constexpr int pollMs = 100;
// Connections are served one after another, so a client that connects and stays silent holds up
// the next one for about this long.
constexpr int requestReadMs = 1500;
// Tested before each read of up to 1024 bytes: at exactly 8192 one more read still runs, so a
// request can grow to 9216 bytes.
constexpr size_t maxRequestBytes = 8192;

// The browser is started by a child process; it must not inherit our sockets and keep them
// open after the sign-in.
void markCloseOnExec (int handle)
{
    if (handle >= 0)
        fcntl (handle, F_SETFD, fcntl (handle, F_GETFD) | FD_CLOEXEC);
}

bool holdsHeaderEnd (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    // Scans from the start each time, so an end mark split between two reads is still found. Fewer
    // than four bytes never enter the loop.
    for (size_t i = 3; i < bytes.getSize(); ++i)
        if (data[i - 3] == '\r' && data[i - 2] == '\n' && data[i - 1] == '\r' && data[i] == '\n')
            return true;
    return false;
}

// Reads the request as bytes; it is decoded once, whole.
juce::String readRequest (juce::StreamingSocket& client, const std::function<bool()>& shouldStop)
{
    juce::MemoryBlock bytes;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    while (! holdsHeaderEnd (bytes) && bytes.getSize() <= maxRequestBytes
           && juce::Time::getMillisecondCounterHiRes() - started < requestReadMs && ! shouldStop())
    {
        const auto ready = client.waitUntilReady (true, pollMs);
        if (ready < 0)
            break;
        // Nothing came within this poll; going round again checks the time limit and shouldStop.
        if (ready == 0)
            continue;
        char chunk[1024];
        const auto got = client.read (chunk, (int) sizeof (chunk), false);
        // The browser closed its side or the read failed; what has arrived so far is still decoded
        // and judged.
        if (got < 1)
            break;
        bytes.append (chunk, (size_t) got);
    }
    return decodeUtf8 (bytes);
}

void answer (juce::StreamingSocket& client, bool isCallback)
{
    const juce::String body = isCallback ? "Return to Vevudurur to finish signing in." : "Invalid sign-in callback.";
    const auto reply = juce::String ("HTTP/1.1 ") + (isCallback ? "200 OK" : "400 Bad Request") + "\r\n"
                     + "Content-Type: text/plain; charset=utf-8\r\n"
                       "Cache-Control: no-store\r\n"
                       "Referrer-Policy: no-referrer\r\n"
                       "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                       "Connection: close\r\n"
                       "Content-Length: " + juce::String ((int) body.getNumBytesAsUTF8()) + "\r\n\r\n"
                     + body;
    // A browser that cannot take data within one poll gets no answer; the result of the sign-in
    // does not depend on it.
    if (client.waitUntilReady (false, pollMs) != 1)
        return;
    // MSG_NOSIGNAL: a browser that has already gone must not end the program with SIGPIPE.
    const auto utf8 = reply.toUTF8();
    ::send (client.getRawSocketHandle(), utf8.getAddress(), reply.getNumBytesAsUTF8(), MSG_NOSIGNAL | MSG_DONTWAIT);
}
} // namespace

bool LoopbackListener::open()
{
    if (! listener.createListener (0, "127.0.0.1"))
        return false;
    const auto handle = listener.getRawSocketHandle();
    markCloseOnExec (handle);
    // Never block in accept(): a connection that vanished after the poll would hold us there.
    fcntl (handle, F_SETFL, fcntl (handle, F_GETFL) | O_NONBLOCK);
    return true;
}

juce::String LoopbackListener::waitForCallback (const juce::String& state, const std::function<bool()>& shouldStop, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    int accepted = 0;
    while (! shouldStop() && juce::Time::getMillisecondCounterHiRes() < deadline && accepted < maxConnections)
    {
        const auto ready = listener.waitUntilReady (true, pollMs);
        if (ready < 0)
            break; // the listener itself failed: nothing more can arrive
        if (ready == 0)
            continue;
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        // The non-blocking accept can come back empty-handed; such a round does not count towards
        // maxConnections.
        if (client == nullptr)
            continue;
        markCloseOnExec (client->getRawSocketHandle());
        ++accepted;
        const auto result = serve (*client, state, shouldStop);
        if (result.isNotEmpty())
            return result;
    }
    return {};
}

juce::String LoopbackListener::serve (juce::StreamingSocket& client, const juce::String& state, const std::function<bool()>& shouldStop)
{
    const auto result = parseLoopbackCallback (readRequest (client, shouldStop), state, getPort());
    answer (client, result.isNotEmpty());
    client.close();
    return result;
}
} // namespace vevudururCloud
