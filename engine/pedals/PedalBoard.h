#pragma once

#include "engine/RigSettings.h"
#include "engine/pedals/PedalBoardSlot.h"

#include <array>

// The eleven pedal-board slots with the sample rate they were prepared for. The processor
// owns one board for the audio thread and one for offline renders.
struct PedalBoard
{
    std::array<PedalBoardSlot, RigSettings::numBoardSlots> slots;
    double sampleRate = 48000.0;
};

void preparePedalBoard (PedalBoard& board, double sampleRate, int blockSize);

// Runs the slots in order on the buffer in place. Blocks longer than the prepared size
// are taken in pieces, so nothing allocates.
void processPedalBoard (PedalBoard& board, juce::AudioBuffer<float>& buffer,
                        const BoardSlotSettings (&boardSettings)[RigSettings::numBoardSlots], int toneIndex) noexcept;
