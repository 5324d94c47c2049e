#pragma once

#include <array>

namespace hsAudio
{
// One embedded file: read-only bytes that live for the process.
struct EmbeddedData
{
    const char* data = nullptr;
    int size = 0;
};

constexpr int numCabinets = 5;

// The five cabinet impulse responses, in cabinet order (the index of the "cab" choice).
using CabinetImpulseSources = std::array<EmbeddedData, numCabinets>;

// The embedded WAV files "Greenback606.wav", "Greenback57.wav", "Vintage3057.wav",
// "MesaV30SM57.wav" and "EVM12L4x12Blend.wav".
const CabinetImpulseSources& embeddedCabinetImpulses();
} // namespace hsAudio
