#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

// Our own JACK client for the end-to-end test: one output that plays a prepared signal
// and two inputs that record, sample-locked to it, from the same process cycle on.
class JackPlayRecorder
{
public:
    // Connects to the named server (never starts one); isOpen() tells whether it worked.
    JackPlayRecorder (const std::string& serverName, const std::string& clientName);
    ~JackPlayRecorder();

    JackPlayRecorder (const JackPlayRecorder&) = delete;
    JackPlayRecorder& operator= (const JackPlayRecorder&) = delete;

    bool isOpen() const { return client != nullptr && active; }
    double sampleRate() const;
    unsigned bufferSize() const;

    // Full names of the audio ports whose name matches the regular expression and that have the flags.
    std::vector<std::string> findPorts (const std::string& pattern, unsigned long flags) const;
    bool connectPlayerTo (const std::string& inputPort);
    bool connectRecorderFrom (int channel, const std::string& outputPort);

    // Plays the signal from the next cycle on and records recordFrames frames on both
    // inputs; false when the server did not get through them before the timeout.
    bool playAndRecord (const std::vector<float>& signal, std::size_t recordFrames, std::chrono::milliseconds timeout);
    const std::vector<float>& recording (int channel) const { return recorded[channel]; }

private:
    static int processCallback (jack_nframes_t frames, void* self);
    void process (jack_nframes_t frames);

    jack_client_t* client = nullptr;
    jack_port_t* player = nullptr;
    jack_port_t* recorders[2] = {};
    bool active = false;

    // The test thread writes these only while the process callback leaves them alone (not running).
    std::vector<float> playing;
    std::vector<float> recorded[2];
    std::atomic<bool> running { false };
    std::size_t position = 0;
};
