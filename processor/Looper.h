#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The loop recorder under the live signal: records up to 60 seconds of the finished rig
// sound, plays it back and takes overdub layers. The message thread posts commands into
// an atomic; the audio thread takes the latest one per call and publishes state, length
// and position for the editor to poll. It works on storage the processor owns, because
// the editor reads those members by name.
class Looper
{
public:
    enum State { idle = 0, recording = 1, playing = 2, overdubbing = 3, stopped = 4 };
    enum Command { none = 0, record = 1, play = 2, stop = 3, clear = 4 };

    static constexpr double capacitySeconds = 60.0;

    Looper (juce::AudioBuffer<float>& loop, std::atomic<int>& state, std::atomic<int>& command,
            std::atomic<int>& length, std::atomic<int>& position) noexcept;

    // Sizes the loop to 60 seconds at the rate and forgets any loop and pending command:
    // a loop recorded at another rate would neither fit nor sound right.
    void prepare (double sampleRate);

    // Message thread. Several posts before the next block keep only the last.
    void post (Command command) noexcept;

    // Audio thread: applies the pending command, then records the two-channel block into
    // the loop or adds the loop into it in place.
    void process (juce::AudioBuffer<float>& block, int numSamples) noexcept;

private:
    struct Transport
    {
        int state, length, position;
    };

    static void apply (int command, Transport& t) noexcept;
    void keepInsideLoop (Transport& t) const noexcept;
    void recordSamples (juce::AudioBuffer<float>& block, int offset, int count, Transport& t) noexcept;
    void playSamples (juce::AudioBuffer<float>& block, int offset, int count, Transport& t) noexcept;

    juce::AudioBuffer<float>& loop;
    std::atomic<int>& state;
    std::atomic<int>& command;
    std::atomic<int>& length;
    std::atomic<int>& position;
};
