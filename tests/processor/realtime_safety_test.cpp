#include "support/ProcessorFixture.h"

#include <chrono>
#include <random>
#include <thread>

#include "support/AllocationCounter.h" // replaces malloc: after every system header

// Reaches the processor's one lock, so a test can hold it while audio runs.
struct HarmosineProcessorTestAccess
{
    static juce::CriticalSection& lock (HarmosineProcessor& p) { return p.processorLock; }
};

namespace
{
// A plucked, decaying two-note signal at a DI-like level.
void fillGuitar (juce::AudioBuffer<float>& block, int64_t& t)
{
    for (int i = 0; i < block.getNumSamples(); ++i, ++t)
    {
        const double seconds = (double) (t % 48000) / 48000.0;
        const double env = std::exp (-3.0 * seconds);
        const float x = (float) (0.3 * env * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * seconds)
                                              + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 164.8 * seconds)));
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, x);
    }
}

struct Road
{
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
    bool ampStudio;
    // Posted one block apart before the road runs; the looper is then in `looperState`.
    std::vector<Looper::Command> looperCommands {};
    Looper::State looperState = Looper::idle;
};

const std::vector<Road>& everyRoad()
{
    static const std::vector<Road> roads {
        { "neural amp", { { "amp", 1 }, { "ampOn", 1 } }, false },
        { "neural amp with pedals", { { "amp", 3 }, { "pedal", 1 }, { "pedalOn", 1 }, { "board2Type", 4 }, { "board3Type", 7 },
                                      { "board4Type", 6 }, { "board5Type", 2 } }, false },
        { "circuit amp", { { "amp", 0 } }, false },
        { "clean preamp", { { "ampOn", 0 }, { "cleanGain", 12 }, { "cleanLowpass", 5000 } }, false },
        { "circuit with amp off", { { "ampOn", 0 }, { "cleanGain", 0 } }, false },
        { "guitar synth", { { "ampOn", 1 }, { "amp", 8 } }, false },
        { "microphone studio", { { "amp", 4 }, { "cabMicMode", 1 }, { "micBOn", 1 }, { "micAPan", -30 } }, true },
        { "transposition", { { "amp", 1 }, { "transpose", 5 } }, false },
        { "all effects", { { "amp", 7 }, { "delay", 0.4f }, { "delaySync", 1 }, { "chorusOn", 1 }, { "chorusMix", 0.6f },
                           { "reverb", 0.5f }, { "doubler", 0.7f }, { "gateOn", 1 }, { "wahOn", 1 }, { "eq750", 6 },
                           { "gEq2000", -6 }, { "mode", 2 }, { "metronomeOn", 1 } }, false },
        { "looper recording", {}, false, { Looper::clear, Looper::record }, Looper::recording },
        { "looper overdubbing", {}, false, { Looper::record, Looper::record }, Looper::overdubbing },
        { "looper playing", {}, false, { Looper::play }, Looper::playing },
    };
    return roads;
}
} // namespace

TEST_F (ProcessorFixture, AudioThreadNeverAllocatesLocksOrWaits)
{
    if (! allocationCounter::available)
        GTEST_SKIP() << "allocation counting needs glibc";

    processor->setPlayConfigDetails (2, 2, 48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    int64_t t = 0;

    // Roads are applied one after another on one processor, each on top of the last.
    const auto applyRoad = [&] (const Road& road)
    {
        processor->ampMode = road.ampStudio;
        for (const auto& [id, value] : road.parameters)
            setPlain (id, value);
        for (const auto command : road.looperCommands)
        {
            processor->postLooperCommand (command);
            fillGuitar (block, t);
            processor->processBlock (block, midi);
        }
    };

    // Warm every road up first: the convolution engines load their responses on their
    // own thread after preparation, and first use may settle caches.
    for (const auto& road : everyRoad())
    {
        applyRoad (road);
        for (int b = 0; b < 60; ++b)
        {
            fillGuitar (block, t);
            processor->processBlock (block, midi);
        }
    }
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    std::atomic<bool> lockHeld { false }, release { false };
    std::thread holder ([&] {
        const juce::ScopedLock lock (HarmosineProcessorTestAccess::lock (*processor));
        lockHeld = true;
        while (! release.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    while (! lockHeld.load())
        std::this_thread::yield();

    long allocations = 0;
    double worstBlockMs = 0.0;
    for (const auto& road : everyRoad())
    {
        applyRoad (road); // parameter writes happen on the message side, outside the count
        for (int b = 0; b < 100; ++b)
        {
            fillGuitar (block, t);
            const auto start = std::chrono::steady_clock::now();
            allocations += allocationCounter::countDuring ([&] { processor->processBlock (block, midi); });
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            worstBlockMs = std::max (worstBlockMs, ms);
        }
        EXPECT_EQ (allocations, 0) << "first allocation on the road: " << road.name;
        if (! road.looperCommands.empty())
        {
            EXPECT_EQ (processor->looperState.load(), road.looperState) << road.name;
        }
    }
    release = true;
    holder.join();

    // A lock or a wait on the audio path would stall here for as long as the lock is held.
    EXPECT_LT (worstBlockMs, 250.0);
}
