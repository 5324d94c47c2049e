#pragma once

#include "engine/RigSettings.h"
#include "engine/neural/ModelBank.h"
#include "engine/pedals/OctaveShifter.h"
#include "engine/pedals/PedalVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One slot of the pedal board. Switching it on or off cross-fades over 20 ms; changing its
// type resets it and snaps every smoother, so a newly chosen pedal starts without a ramp.
// A slot that is empty, or off and faded out, costs nothing.
class PedalBoardSlot
{
public:
    PedalBoardSlot();

    void prepare (double sampleRate, int blockSize);
    void reset() noexcept; // models, compressor, octave shifters and filter states

    // Runs the slot on the buffer in place; the block must not exceed the prepared size.
    void process (juce::AudioBuffer<float>& buffer, const BoardSlotSettings& settings, int toneIndex) noexcept;

    int getMaxBlockSize() const noexcept { return work.getNumSamples(); }

private:
    template <int Type>
    void mixIn (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    ModelBank bank; // pedal models only
    PedalVoice voice;
    OctaveShifter octave;
    juce::SmoothedValue<float> mix, inputGain, level;
    juce::AudioBuffer<float> work;
    int typeSeen = -1;
    bool resetPending = true;
};
