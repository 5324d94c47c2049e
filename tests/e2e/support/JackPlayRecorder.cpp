#include "JackPlayRecorder.h"

#include <cerrno>
#include <cstring>
#include <thread>

namespace
{
// JACK reports every refused connection attempt on stderr; the test polls while the
// server starts, so those lines would only bury the real report.
void quiet (const char*) {}
} // namespace

JackPlayRecorder::JackPlayRecorder (const std::string& serverName, const std::string& clientName)
{
    jack_set_error_function (quiet);
    jack_set_info_function (quiet);

    jack_status_t status {};
    client = jack_client_open (clientName.c_str(), (jack_options_t) (JackNoStartServer | JackServerName), &status,
                               serverName.c_str());
    if (client == nullptr)
        return;

    player = jack_port_register (client, "guitar_out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    recorders[0] = jack_port_register (client, "rig_in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    recorders[1] = jack_port_register (client, "rig_in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (player == nullptr || recorders[0] == nullptr || recorders[1] == nullptr)
        return;

    jack_set_process_callback (client, processCallback, this);
    active = jack_activate (client) == 0;
}

JackPlayRecorder::~JackPlayRecorder()
{
    if (client == nullptr)
        return;
    if (active)
        jack_deactivate (client);
    jack_client_close (client);
}

double JackPlayRecorder::sampleRate() const { return client != nullptr ? (double) jack_get_sample_rate (client) : 0.0; }
unsigned JackPlayRecorder::bufferSize() const { return client != nullptr ? jack_get_buffer_size (client) : 0u; }

std::vector<std::string> JackPlayRecorder::findPorts (const std::string& pattern, unsigned long flags) const
{
    std::vector<std::string> names;
    if (client == nullptr)
        return names;
    if (const char** ports = jack_get_ports (client, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (const char** port = ports; *port != nullptr; ++port)
            names.emplace_back (*port);
        jack_free (ports);
    }
    return names;
}

bool JackPlayRecorder::connectPlayerTo (const std::string& inputPort)
{
    const int result = jack_connect (client, jack_port_name (player), inputPort.c_str());
    return result == 0 || result == EEXIST;
}

bool JackPlayRecorder::connectRecorderFrom (int channel, const std::string& outputPort)
{
    const int result = jack_connect (client, outputPort.c_str(), jack_port_name (recorders[channel]));
    return result == 0 || result == EEXIST;
}

bool JackPlayRecorder::playAndRecord (const std::vector<float>& signal, std::size_t recordFrames,
                                      std::chrono::milliseconds timeout)
{
    if (! isOpen())
        return false;
    playing = signal;
    for (auto& channel : recorded)
        channel.assign (recordFrames, 0.0f);
    position = 0;
    running.store (true, std::memory_order_release);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running.load (std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (! running.exchange (false, std::memory_order_acq_rel))
        return true;
    // Timed out: give a callback that is still inside the buffers time to leave before they change.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    return false;
}

int JackPlayRecorder::processCallback (jack_nframes_t frames, void* self)
{
    static_cast<JackPlayRecorder*> (self)->process (frames);
    return 0;
}

void JackPlayRecorder::process (jack_nframes_t frames)
{
    auto* out = static_cast<float*> (jack_port_get_buffer (player, frames));
    const float* in[2] = { static_cast<const float*> (jack_port_get_buffer (recorders[0], frames)),
                           static_cast<const float*> (jack_port_get_buffer (recorders[1], frames)) };

    if (! running.load (std::memory_order_acquire))
    {
        std::memset (out, 0, sizeof (float) * frames);
        return;
    }

    const std::size_t total = recorded[0].size();
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const std::size_t n = position + i;
        out[i] = n < playing.size() ? playing[n] : 0.0f;
        if (n < total)
            for (int channel = 0; channel < 2; ++channel)
                recorded[channel][n] = in[channel][i];
    }
    position += frames;
    if (position >= total)
        running.store (false, std::memory_order_release);
}
