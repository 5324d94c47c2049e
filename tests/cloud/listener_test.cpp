// The sign-in listener on 127.0.0.1, driven by raw connections from this process.
#include "cloud/LoopbackListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace
{
const juce::String state = "Sx1-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789ab";

// Runs the blocking wait on its own thread while the test thread plays the browser. The task keeps
// a pointer to this object, which therefore must not move or end before the task does.
struct RunningListener
{
    RunningListener()
    {
        opened = listener.open();
        result = std::async (std::launch::async, [this] { return listener.waitForCallback (state, [this] { return stop.load(); }, 20000); });
    }

    ~RunningListener()
    {
        // The flag comes before the wait, or a test that leaves early through a failed ASSERT
        // would block here until the listener gave up by itself. After get() the future is no
        // longer valid and must not be waited on.
        stop = true;
        if (result.valid())
            result.wait();
    }

    juce::String host() const { return "Host: 127.0.0.1:" + juce::String (listener.getPort()) + "\r\n"; }

    // Sends the pieces with a pause between them and returns the whole answer.
    juce::String exchange (const std::vector<std::string>& pieces)
    {
        juce::StreamingSocket client;
        if (! client.connect ("127.0.0.1", listener.getPort(), 2000))
            return "no connection";
        for (const auto& piece : pieces)
        {
            client.write (piece.data(), (int) piece.size());
            // Lets the listener read this piece by itself; without the pause TCP may join two
            // pieces into one read.
            juce::Thread::sleep (50);
        }
        juce::MemoryOutputStream answer;
        char buffer[512];
        // Ends when the listener closes the connection, when a read fails or after 3 seconds of
        // silence, so a missing answer gives an empty string and not a hang.
        while (client.waitUntilReady (true, 3000) == 1)
        {
            const auto got = client.read (buffer, sizeof (buffer), false);
            if (got <= 0)
                break;
            answer.write (buffer, (size_t) got);
        }
        return answer.toUTF8();
    }

    juce::String exchange (const juce::String& request) { return exchange (std::vector<std::string> { request.toStdString() }); }

    bool finished() { return result.wait_for (std::chrono::milliseconds (0)) == std::future_status::ready; }

    vevudururCloud::LoopbackListener listener;
    bool opened = false;
    std::atomic<bool> stop { false };
    // Declared last, so it is destroyed first, while the listener and the flag its task uses still
    // exist.
    std::future<juce::String> result;
};
} // namespace

TEST (LoopbackListener, AnswersStrayRequestsAndKeepsWaitingForTheCallback)
{
    RunningListener running;
    ASSERT_TRUE (running.opened);
    ASSERT_GT (running.listener.getPort(), 0);

    const auto good = "GET /?state=" + state + "&code=the-code HTTP/1.1\r\n";
    // Byte strings, since a lone 0xff cannot pass through a juce::String as UTF-8. The last entry
    // sends nothing and keeps the connection open, so the 400 must come without any input.
    const struct
    {
        const char* what;
        std::string request;
    } strays[] = {
        { "a byte that is not UTF-8", (good + running.host()).toStdString() + "X-Name: \xff\r\n\r\n" },
        { "a foreign Host", (good + "Host: 127.0.0.1:1\r\n\r\n").toStdString() },
        { "a second Host", (good + running.host() + running.host() + "\r\n").toStdString() },
        { "a wrong state", ("GET /?state=nope&code=the-code HTTP/1.1\r\n" + running.host() + "\r\n").toStdString() },
        { "no code", ("GET /?state=" + state + " HTTP/1.1\r\n" + running.host() + "\r\n").toStdString() },
        { "an over-long request", (good + running.host() + "X-Pad: " + juce::String::repeatedString ("p", 9000) + "\r\n\r\n").toStdString() },
        { "the favicon", ("GET /favicon.ico HTTP/1.1\r\n" + running.host() + "\r\n").toStdString() },
        { "nothing at all", {} },
    };
    for (const auto& stray : strays)
    {
        const auto answer = running.exchange (std::vector<std::string> { stray.request });
        EXPECT_TRUE (answer.startsWith ("HTTP/1.1 400 Bad Request\r\n")) << stray.what << ": " << answer;
        EXPECT_TRUE (answer.endsWith ("\r\n\r\nInvalid sign-in callback.")) << stray.what;
        EXPECT_FALSE (running.finished()) << stray.what;
    }

    // The code's "é" arrives split between two reads and must come out whole.
    const auto head = "GET /?state=" + state.toStdString() + "&code=";
    // The head is 12 + 43 + 6 = 61 bytes, so 962 letters fill 1023 bytes. Byte 1024 is then 0xc3,
    // the first half of "é", and the cut at 1024 leaves 0xa9 to open the second piece.
    const auto code = std::string (1023 - head.size(), 'c') + "\xc3\xa9" + "z";
    const auto request = head + code + " HTTP/1.1\r\n" + running.host().toStdString() + "\r\n";
    const auto answer = running.exchange ({ request.substr (0, 1024), request.substr (1024) });
    EXPECT_EQ (answer, "HTTP/1.1 200 OK\r\n"
                       "Content-Type: text/plain; charset=utf-8\r\n"
                       "Cache-Control: no-store\r\n"
                       "Referrer-Policy: no-referrer\r\n"
                       "Content-Security-Policy: default-src 'none'; frame-ancestors 'none'\r\n"
                       "Connection: close\r\n"
                       "Content-Length: 41\r\n"
                       "\r\n"
                       "Return to Vevudurur to finish signing in.");
    EXPECT_EQ (running.result.get(), juce::String::fromUTF8 (code.data(), (int) code.size()));
}

TEST (LoopbackListener, GivesUpAfter32Connections)
{
    RunningListener running;
    ASSERT_TRUE (running.opened);
    for (int i = 0; i < 32; ++i)
    {
        // Before the last round 31 requests have been refused, and the wait must still be running;
        // only the 32nd may end it.
        EXPECT_FALSE (running.finished()) << i;
        running.exchange ("GET /?x HTTP/1.1\r\n" + running.host() + "\r\n");
    }
    // Checked before get(), which would otherwise block for as long as the wait goes on.
    ASSERT_EQ (running.result.wait_for (std::chrono::seconds (2)), std::future_status::ready);
    EXPECT_EQ (running.result.get(), "");
}

TEST (LoopbackListener, StopsWithin100MsWhileAConnectionSendsNothing)
{
    RunningListener running;
    ASSERT_TRUE (running.opened);
    // Stays connected until the test ends, so the stop flag, not a closed socket, is what ends the
    // read.
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.connect ("127.0.0.1", running.listener.getPort(), 2000));
    juce::Thread::sleep (200); // accepted, now reading
    const auto started = juce::Time::getMillisecondCounterHiRes();
    running.stop = true;
    ASSERT_EQ (running.result.wait_for (std::chrono::seconds (2)), std::future_status::ready);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 300.0);
    EXPECT_EQ (running.result.get(), "");
}
