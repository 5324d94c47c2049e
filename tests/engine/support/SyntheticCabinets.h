#pragma once

#include "engine/cabinet/CabinetImpulses.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace testSupport
{
// A mono 32-bit float WAV file in memory.
juce::MemoryBlock makeWav (const std::vector<float>& samples, double sampleRate);

// A decaying noise burst, different for every seed.
std::vector<float> decayingNoise (int length, int seed);

// Five in-memory cabinet files standing in for the embedded ones.
class SyntheticCabinets
{
public:
    // Noise bursts of 0.2 s at fileRate.
    explicit SyntheticCabinets (double fileRate = 48000.0);
    // The same file five times.
    explicit SyntheticCabinets (const std::vector<float>& samples, double fileRate);

    hsAudio::CabinetImpulseSources sources() const;

private:
    std::array<juce::MemoryBlock, hsAudio::numCabinets> files;
};

// Sources whose first file is not audio.
hsAudio::CabinetImpulseSources withUnreadableFirstFile (hsAudio::CabinetImpulseSources sources);
} // namespace testSupport
