#include "support/ProcessorFixture.h"
#include "support/RigRoads.h"

#include "engine/neural/NeuralAmpModel.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

// The exact output of every road at 48 kHz, as hashes of the sample bits. A change to how
// the rig is put together must leave these alone; a change meant to alter the sound
// updates them, naming why in its commit. The neural kernel, the microphone studio's dot
// products and the FFT library's transforms are picked for the CPU and round differently, so
// the hashes hold where the neural models run on the AVX-512 kernel (and the studio on AVX2),
// as where they were recorded.
namespace
{
struct Expected
{
    const char* road;
    uint64_t hash;
};

constexpr Expected expectedHashes[] = {
    { "neural amp", 0x1aa1890631352d09ull },
    { "neural amp with pedals", 0xf517454e6867b248ull },
    { "circuit amp", 0x110080ef60a3dca6ull },
    { "clean preamp", 0x252300a01ae36837ull },
    { "circuit with amp off", 0x6c0ca387c05ba1b4ull },
    { "guitar synth", 0x089137f469ce838cull },
    { "microphone studio", 0xc2bb2b51f358bd2dull },
    { "heavy-metal voicing", 0x605b09ddb6ebd706ull },
    { "transposition", 0x6d281dabc30bd7ccull },
    { "another cabinet", 0x50aa5089c52d3f7dull },
    { "all effects", 0x1c98c9a9c7c5d43cull },
    { "looper recording", 0xeec2c024278e0986ull },
    { "looper overdubbing", 0x352cf48a0cf2e9d1ull },
    { "looper playing", 0x805b281e12fabda5ull },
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
    if (NeuralAmpModel::fastestKernel() != NeuralAmpModel::Kernel::avx512)
        GTEST_SKIP() << "the hashes were recorded with the AVX-512 neural kernel";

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
