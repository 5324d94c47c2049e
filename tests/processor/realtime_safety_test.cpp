#include "support/ProcessorFixture.h"
#include "support/RigRoads.h"

#include <chrono>
#include <random>
#include <thread>

#include "support/AllocationCounter.h" // replaces malloc: after every system header
#include "support/LockCounter.h"       // replaces pthread_mutex_lock, likewise

using rigRoads::everyRoad;
using rigRoads::fillGuitar;
using rigRoads::Road;

TEST_F (ProcessorFixture, AudioThreadNeverAllocatesLocksOrWaits)
{
    if (! allocationCounter::available || ! lockCounter::available)
        GTEST_SKIP() << "allocation and lock counting need glibc without sanitizers";

    // At the models' own rate and at rates where they run inside their rate bridges.
    double worstBlockMs = 0.0;
    for (const double rate : { 48000.0, 44100.0, 96000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        SetUp(); // a fresh processor per rate
        processor->setPlayConfigDetails (2, 2, rate, 256);
        processor->prepareToPlay (rate, 256);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        int64_t t = 0;

        // Roads are applied one after another on one processor, each on top of the last.
        const auto applyRoad = [&] (const Road& road)
        { rigRoads::applyRoad (*processor, road, [this] (const char* id, float value) { setPlain (id, value); }, block, t); };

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

        // Only this thread's heap calls and mutex acquisitions count: the analysis thread and the
        // framework's own threads run on meanwhile.
        long allocations = 0, locks = 0;
        for (const auto& road : everyRoad())
        {
            applyRoad (road); // parameter writes happen on the message side, outside the count
            for (int b = 0; b < 100; ++b)
            {
                fillGuitar (block, t);
                const auto start = std::chrono::steady_clock::now();
                allocations += allocationCounter::countDuring ([&]
                { locks += lockCounter::countDuring ([&] { processor->processBlock (block, midi); }); });
                const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
                worstBlockMs = std::max (worstBlockMs, ms);
            }
            EXPECT_EQ (allocations, 0) << "first heap call on the road: " << road.name;
            EXPECT_EQ (locks, 0) << "first lock on the road: " << road.name;
            if (! road.looperCommands.empty())
            {
                EXPECT_EQ (processor->looperState.load(), road.looperState) << road.name;
            }
        }
    }

    // A wait on the audio path (a sleep, a condition) would show as a stalled block.
    EXPECT_LT (worstBlockMs, 250.0);
}
