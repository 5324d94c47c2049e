#include "support/ProcessorFixture.h"
#include "support/RigRoads.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

// The exact output of every road at 48 kHz, as hashes of the sample bits. A change to how
// the rig is put together must leave these alone; a change meant to alter the sound
// updates them, naming why in its commit. The dot products of the microphone studio are
// dispatched on the CPU, so its hash holds for x86-64 machines with AVX2.
namespace
{
struct Expected
{
    const char* road;
    uint64_t hash;
};

constexpr Expected expectedHashes[] = {
    { "neural amp", 0x9b583cbcc321ac06ull },
    { "neural amp with pedals", 0x464b2ca0f4427e82ull },
    { "circuit amp", 0xf55ae66a6b1fd95aull },
    { "clean preamp", 0xb90e6b7484d35c37ull },
    { "circuit with amp off", 0x5c0b2ad0da287c3aull },
    { "guitar synth", 0x3fa604bc71d80421ull },
    { "microphone studio", 0x3b5abbee30284af9ull },
    { "heavy-metal voicing", 0xfeaebc4f079ceb0cull },
    { "transposition", 0xcf4b435843c00d5cull },
    { "another cabinet", 0xbdbbdcae7d642a14ull },
    { "all effects", 0xdff9856032ab8520ull },
    { "looper recording", 0x85aac3d9e6b4a483ull },
    { "looper overdubbing", 0x7abeacd9a399d2a2ull },
    { "looper playing", 0x91c4e0b21fe64502ull },
};

// FNV-1a over the bit patterns of the output samples.
struct OutputHash
{
    uint64_t value = 0xcbf29ce484222325ull;

    void add (const juce::AudioBuffer<float>& block)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const float x = block.getSample (c, i);
                uint32_t bits;
                std::memcpy (&bits, &x, sizeof bits);
                value = (value ^ bits) * 0x100000001b3ull;
            }
    }
};
} // namespace

TEST_F (ProcessorFixture, EveryRoadGivesItsRecordedOutput)
{
    std::ostringstream actual;
    for (const auto& road : rigRoads::everyRoad())
    {
        SetUp(); // a fresh processor per road
        processor->setPlayConfigDetails (2, 2, 48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> block (2, 512);
        int64_t t = 0;
        rigRoads::applyRoad (*processor, road, [this] (const char* id, float value) { setPlain (id, value); }, block, t);

        // Host blocks shorter and longer than the prepared size; halfway the cabinet and the
        // drive move, so the change paths are heard too.
        static constexpr int blockSizes[] = { 256, 100, 512, 37 };
        juce::MidiBuffer midi;
        OutputHash hash;
        for (int b = 0; b < 160; ++b)
        {
            if (b == 80)
            {
                setPlain ("cab", 3);
                setPlain ("drive", 0.8f);
            }
            block.setSize (2, blockSizes[b % 4], false, false, true);
            rigRoads::fillGuitar (block, t);
            processor->processBlock (block, midi);
            hash.add (block);
        }
        actual << "    { \"" << road.name << "\", 0x" << std::hex << std::setw (16) << std::setfill ('0') << hash.value
               << "ull },\n";

        const auto* expected = std::find_if (std::begin (expectedHashes), std::end (expectedHashes),
                                             [&] (const Expected& e) { return std::strcmp (e.road, road.name) == 0; });
        ASSERT_NE (expected, std::end (expectedHashes)) << road.name;
        EXPECT_EQ (hash.value, expected->hash) << road.name;
    }
    std::cout << "Output hashes:\n" << actual.str();
}
