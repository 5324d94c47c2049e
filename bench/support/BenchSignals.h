#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Seconds of processing per second of audio, for a benchmark whose iteration is one block.
inline void reportRealtimeFraction (benchmark::State& state, int blockSamples, double sampleRate)
{
    state.counters["realtime_fraction"] = benchmark::Counter ((double) state.iterations() * blockSamples / sampleRate,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One second of a sine, handed out block by block to every channel of a buffer.
class LoopedSine
{
public:
    LoopedSine (float amplitude, double radiansPerSample) : samples (48000)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = amplitude * (float) std::sin (radiansPerSample * (double) i);
    }

    void fill (juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            std::copy_n (samples.data() + position, numSamples, buffer.getWritePointer (c));
        position = (position + (size_t) numSamples) % (samples.size() - (size_t) numSamples);
    }

private:
    std::vector<float> samples;
    size_t position = 0;
};
