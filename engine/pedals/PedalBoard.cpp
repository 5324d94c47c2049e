/*
 * Prepares every slot alike and runs them as a serial chain, each slot working on the output of
 * the one before. Long blocks are cut to the prepared size through views that share the caller's
 * samples.
 */
#include "engine/pedals/PedalBoard.h"

#include <algorithm>

void preparePedalBoard (PedalBoard& board, double sampleRate, int blockSize)
{
    board.sampleRate = sampleRate;
    for (auto& slot : board.slots)
        slot.prepare (sampleRate, blockSize);
}

void processPedalBoard (PedalBoard& board, juce::AudioBuffer<float>& buffer,
                        const BoardSlotSettings (&boardSettings)[RigSettings::numBoardSlots], int toneIndex) noexcept
{
    juce::ScopedNoDenormals noDenormals; // decaying envelopes and filter states must not go subnormal
    const int total = buffer.getNumSamples();
    // Slot 0 can speak for all because every slot is prepared with the same block size. With 512
    // prepared, 1200 samples run as 512, 512 and 176.
    const int piece = board.slots[0].getMaxBlockSize();
    if (piece == 0) // not prepared
        return;
    for (int start = 0; start < total; start += piece)
    {
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       std::min (piece, total - start));
        for (size_t i = 0; i < board.slots.size(); ++i)
            board.slots[i].process (view, boardSettings[i], toneIndex);
    }
}
