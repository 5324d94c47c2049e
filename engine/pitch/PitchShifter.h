#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Real-time shifter by whole semitones for one or two channels: two read pointers
// sweep a circular history at the pitch ratio, each under a sin² window half a grain
// apart (the windows sum to one). Each new grain starts where the waveform best
// matches the other voice, which keeps the splices free of phase cancellation.
class PitchShifter
{
public:
    // Sizes the history for this rate (allocates), then resets.
    void prepare (double sampleRate);

    // Clears the history and puts both voices back to their start.
    void reset() noexcept;

    // Shifts the first min(channels, 2) channels in place. semitones is clamped to
    // -12..12 (the history holds no more); does nothing before prepare().
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float semitones) noexcept;

    int getGrainLength() const noexcept { return grainLength; }
    int getSearchRange() const noexcept { return searchRange; }
    int getCorrelationWindow() const noexcept { return correlationWindow; }
    int getRingSize() const noexcept { return ringSize; }

private:
    struct Voice
    {
        int32_t counter = 0; // samples into the current grain
        int32_t offset = 0;  // splice offset chosen at the grain's start
        float delay = 0.0f;  // read position, samples behind the write position
    };

    template <int numChannels>
    void shiftSamples (float* __restrict left, float* __restrict right, int numSamples) noexcept;
    float startDelay() const noexcept;
    void restartGrain (Voice& voice, const Voice& other) noexcept;
    int findSpliceOffset (const Voice& other) noexcept;

    std::vector<float> rings[2];
    Voice voices[2];
    int32_t grainLength = 0;
    int32_t searchRange = 0;
    int32_t correlationWindow = 0;
    int32_t ringSize = 0;
    int32_t ringMask = 0;
    int32_t writePosition = 0;
    float ratio = 0.0f;

    // sin²(π·n/L) for one grain, so the audio path runs no sine.
    std::vector<float> window;
    // Splice-search scratch: the other voice's recent samples and the candidates'
    // history split into even and odd positions, so that for each window sample the
    // (even-offset) candidates read one contiguous run.
    static constexpr int candidateBlock = 16;
    std::vector<float> reference, history;
    std::vector<int32_t> rowStart;
};
