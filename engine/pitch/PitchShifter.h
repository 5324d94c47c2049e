#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Real-time pitch shifter by whole semitones for one or two channels: two read pointers
// move through a circular history at the pitch ratio, each faded with a sin^2 window half
// a grain apart, and each new grain starts where the waveform best matches the other
// voice (waveform-similarity splice). Latency is only the short read delay.
class PitchShifter
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    // Shifts the first min(channels, 2) channels in place; semitones are held to +-12.
    // Does nothing before prepare().
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept;

private:
    struct Voice
    {
        int32_t counter = 0; // position within the grain
        int32_t offset = 0; // splice offset chosen at the grain's start
        float delay = 0.0f; // read position, samples behind the write position
    };

    float startDelay() const noexcept;
    int32_t findSplice (const Voice& other) noexcept;
    void advance (Voice& voice, const Voice& other) noexcept;

    std::vector<float> rings[2];
    Voice voices[2];
    int32_t grainLength = 0; // L
    int32_t searchRange = 0; // S
    int32_t correlationWindow = 0; // W
    int32_t ringSize = 0;
    int32_t ringMask = 0;
    int32_t writePosition = 0;
    float ratio = 0.0f; // 0 after reset so the first call sets the voices up

    // Precomputed sin^2 grain window and the splice search's scratch, sized in prepare().
    std::vector<float> window;
    std::vector<float> reference;
    std::vector<int32_t> referenceSpan;
    std::vector<float> history[2], historyEnergy[2]; // even / odd decimated, newest first
    std::vector<float> correlation, energy;
};
