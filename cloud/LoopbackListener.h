#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vevudururCloud
{
// The one-shot HTTP listener on 127.0.0.1 that receives the browser's redirect at the end
// of a Google sign-in. It serves at most 32 connections, answers each one, and every
// blocking step waits at most 100 ms, so a stop request is seen promptly.
class LoopbackListener
{
public:
    LoopbackListener() = default;
    ~LoopbackListener() { close(); }

    // Listens on a port chosen by the operating system.
    bool open();
    int getPort() const { return listener.getBoundPort(); }
    void close() { listener.close(); }

    // Serves browser connections until one carries the callback of this sign-in (its result
    // is returned: the code or "!denied"), shouldStop answers true, the time is up or the
    // connection limit is reached (then the result is empty).
    juce::String waitForCallback (const juce::String& state, const std::function<bool()>& shouldStop, int timeoutMs);

    static constexpr int maxConnections = 32;

private:
    juce::String serve (juce::StreamingSocket& client, const juce::String& state, const std::function<bool()>& shouldStop);

    juce::StreamingSocket listener;

    JUCE_DECLARE_NON_COPYABLE (LoopbackListener)
};
} // namespace vevudururCloud
