#pragma once

#include "engine/cabinet/CabinetImpulses.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace hsAudio
{
// One cabinet of the microphone grid: a response for every microphone model, distance
// and position, per speaker, all irLength samples long at the set's rate.
struct MicGridCabinet
{
    static constexpr int numMicModels = 11;
    static constexpr int numDistances = 3;
    static constexpr int numPositions = 6;
    static constexpr int responsesPerSpeaker = numMicModels * numDistances * numPositions; // 198

    static constexpr int responseIndex (int model, int distance, int position, int speaker = 0) noexcept
    {
        return speaker * responsesPerSpeaker + model * numDistances * numPositions + distance * numPositions + position;
    }

    const float* response (int index) const noexcept { return irs.data() + (size_t) index * (size_t) irLength; }

    juce::String name;
    int32_t speakerCount = 1;
    int32_t irLength = 0;
    std::array<bool, numMicModels> micAvailable {};
    std::vector<float> irs; // speakerCount * 198 * irLength
};

// The shared, immutable set of microphone responses for one sample rate.
struct MicGridSet
{
    double sampleRate = 0.0;
    std::vector<MicGridCabinet> cabinets;
    // Identity of the data the set was built from, so a cached set is only handed out
    // for the same files.
    CabinetImpulseSources sources {};
};

// Response length at a rate: 2048 samples at 48 kHz, scaled, at most 8192.
int micGridIrLength (double sampleRate);

// Builds a set from five WAV files; empty when any file cannot be read or the rate is
// not a positive finite number. No caching.
std::shared_ptr<const MicGridSet> buildMicGridSet (double sampleRate, const CabinetImpulseSources& sources);

// The process-wide set for a rate: one build per rate, shared by every chain while any
// chain holds it. Empty on failure. Thread-safe; blocks while another thread builds.
std::shared_ptr<const MicGridSet> getMicGridSet (double sampleRate,
                                                 const CabinetImpulseSources& sources = embeddedCabinetImpulses());
} // namespace hsAudio
