#include "support/ChildProcessGroup.h"
#include "support/JackPlayRecorder.h"
#include "support/PluckedGuitar.h"
#include "support/RigSoundMeasures.h"

#include "engine/support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr float diPeak = 0.3f;

// A fresh folder that serves as HOME for the application, so the user's own settings
// are never read or written; removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vevudurur-e2e-XXXXXX").string();
        if (::mkdtemp (pattern.data()) != nullptr)
            path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (! path.empty())
            fs::remove_all (path, ignored);
    }

    fs::path path;
};

// The standalone wrapper's settings: the JACK device "system" of the dummy server in both
// directions, both channels, and the live input unmuted (it starts muted otherwise).
void writeSettings (const fs::path& home)
{
    const auto folder = home / ".Vevudurur Release";
    fs::create_directories (folder);
    std::ofstream (folder / "Vevudurur Release.settings")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<PROPERTIES>\n"
           "  <VALUE name=\"audioSetup\">\n"
           "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\"\n"
           "                 audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"256\"\n"
           "                 audioDeviceInChans=\"11\" audioDeviceOutChans=\"11\"/>\n"
           "  </VALUE>\n"
           "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n"
           "  <VALUE name=\"vevudururInputMuted\" val=\"0\"/>\n"
           "</PROPERTIES>\n";
}

template <typename Condition>
bool waitFor (Condition&& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (! condition())
    {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (50ms);
    }
    return true;
}

std::string fixed (double value, int decimals)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (decimals) << value;
    return text.str();
}

std::string secondsSince (Clock::time_point start)
{
    return fixed (std::chrono::duration<double> (Clock::now() - start).count(), 1) + " s";
}

void report (const std::string& line)
{
    std::cout << "[ e2e      ] " << line << std::endl;
}
} // namespace

// The built application on a real JACK server: a plucked guitar phrase goes into its
// first input, and what comes out must be the rig's sound, not the guitar passed through.
// Every wait is bounded; together they stay under the one-minute CTest timeout.
TEST (StandaloneOnJack, GuitarPlayedIntoTheApplicationComesOutAsTheRigSound)
{
    const auto started = Clock::now();
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "the application needs an X display (scripts/test starts Xvfb)";

    TemporaryFolder home;
    ASSERT_FALSE (home.path.empty());

    const std::string server = "vevudurur-e2e-" + std::to_string (::getpid());
    ChildProcessGroup jackd ({ "jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r", "48000", "-p", "256" }, {},
                             (home.path / "jackd.log").string());
    ASSERT_TRUE (jackd.started());

    std::unique_ptr<JackPlayRecorder> guitar;
    waitFor ([&]
             {
                 guitar = std::make_unique<JackPlayRecorder> (server, "vevudurur-e2e-guitar");
                 return guitar->isOpen() || ! jackd.isRunning();
             },
             8s);
    ASSERT_TRUE (guitar->isOpen()) << "no JACK server \"" << server << "\": jackd " << jackd.describeState() << "\n"
                                   << jackd.logTail (2000);
    ASSERT_EQ (guitar->sampleRate(), sampleRate);
    report ("jackd \"" + server + "\" (dummy, 48000 Hz, 256 frames) up after " + secondsSince (started));

    writeSettings (home.path);
    ChildProcessGroup app ({ VEV_APP_PATH },
                           { { "HOME", home.path.string() },
                             { "XDG_CONFIG_HOME", (home.path / ".config").string() },
                             { "JACK_DEFAULT_SERVER", server },
                             { "JACK_NO_START_SERVER", "1" } },
                           (home.path / "app.log").string());
    ASSERT_TRUE (app.started());

    std::vector<std::string> appInputs, appOutputs;
    waitFor ([&]
             {
                 appInputs = guitar->findPorts ("^Vevudurur:", JackPortIsInput);
                 appOutputs = guitar->findPorts ("^Vevudurur:", JackPortIsOutput);
                 return (! appInputs.empty() && ! appOutputs.empty()) || ! app.isRunning();
             },
             18s);
    ASSERT_TRUE (! appInputs.empty() && ! appOutputs.empty())
        << "the application did not open its JACK device; application " << app.describeState() << "\n"
        << app.logTail (3000);
    report ("application's JACK client up after " + secondsSince (started) + ": "
            + std::to_string (appInputs.size()) + " inputs (" + appInputs.front() + " ...), "
            + std::to_string (appOutputs.size()) + " outputs (" + appOutputs.front() + " ...)");

    // The guitar is plugged into input 1; both outputs are recorded.
    std::sort (appInputs.begin(), appInputs.end());
    std::sort (appOutputs.begin(), appOutputs.end());
    ASSERT_TRUE (guitar->connectPlayerTo (appInputs.front()));
    const int recordedChannels = (int) std::min<std::size_t> (2, appOutputs.size());
    for (int channel = 0; channel < recordedChannels; ++channel)
        ASSERT_TRUE (guitar->connectRecorderFrom (channel, appOutputs[(std::size_t) channel]));

    const auto phrase = pluckedGuitar::renderPhrase (sampleRate, diPeak);

    // The ports exist before the processor is prepared, and the device stays silent until
    // then: pluck the low E until something comes back, so a late start cannot cut the
    // measured phrase short (a copy with its start missing would no longer look like a copy).
    const std::vector<float> openE (phrase.begin(), phrase.begin() + (std::ptrdiff_t) (0.5 * sampleRate));
    const bool answered = waitFor ([&]
                                   {
                                       guitar->playAndRecord (openE, (std::size_t) (0.75 * sampleRate), 3s);
                                       return ! app.isRunning()
                                              || spectrumProbe::rms (guitar->recording (0).data(), guitar->recording (0).size()) > 1.0e-4;
                                   },
                                   10s);
    report (answered && app.isRunning() ? "application answered a plucked note after " + secondsSince (started)
                                        : "application did not answer a plucked note within 10 s; measuring anyway");
    // Let the warm-up note's tails (delay, reverb) die away.
    std::this_thread::sleep_for (1500ms);

    const auto preRoll = (std::size_t) (0.5 * sampleRate);
    std::vector<float> dry (preRoll, 0.0f);
    dry.insert (dry.end(), phrase.begin(), phrase.end());
    dry.resize (dry.size() + (std::size_t) sampleRate, 0.0f); // one second for the tails

    ASSERT_TRUE (guitar->playAndRecord (dry, dry.size(), 10s)) << "the server stopped running cycles";
    ASSERT_TRUE (app.isRunning()) << "the application ended while playing: " << app.describeState() << "\n"
                                  << app.logTail (3000);
    report ("played " + fixed ((double) phrase.size() / sampleRate, 1) + " s of plucked guitar (peak "
            + fixed (diPeak, 2) + ") into " + appInputs.front());

    RigSoundMeasures measures[2];
    for (int channel = 0; channel < recordedChannels; ++channel)
    {
        measures[channel] = measureRigSound (dry, guitar->recording (channel), preRoll, phrase.size(), sampleRate, 8192);
        report (appOutputs[(std::size_t) channel] + ": " + measures[channel].describe());
    }

    app.stop (3s);
    guitar.reset(); // our client leaves before its server does, or its semaphores stay behind
    jackd.stop (3s);
    report ("application stopped (" + app.describeState() + "), jackd stopped (" + jackd.describeState()
            + "); whole run " + secondsSince (started));

    for (int channel = 0; channel < recordedChannels; ++channel)
    {
        SCOPED_TRACE (appOutputs[(std::size_t) channel]);
        EXPECT_TRUE (measures[channel].finite);
        EXPECT_LE (measures[channel].peak, 1.0f);
    }

    const auto& main = measures[0];
    EXPECT_TRUE (main.audible()) << "the output is silent (below -60 dBFS) while the guitar plays";
    EXPECT_TRUE (main.followsInput())
        << "the output does not follow the guitar: it is about as loud before the first note as during the phrase";
    EXPECT_TRUE (main.differsFromInput())
        << "the output is the dry input passed through, not the rig's sound (correlation " << main.correlation
        << ", spectral-shape distance " << main.spectralDistanceDb << " dB)";
}
