#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// Click grid of the metronome, carried from block to block on the audio thread.
struct MetronomeClick
{
    double sampleRate = 48000.0;
    double countdown = 0.0; // samples until the next click
    double phase = 0.0; // click oscillator, radians
    double interval = 24000.0; // samples per beat at the last call
    double frequency = 1400.0; // pitch of the current click
    int32_t remaining = 0; // samples left of the current click
    int32_t beatIndex = 0; // position of the next click within the bar
    int32_t beats = 4; // beats per bar at the last call
    int32_t unit = 4; // note value of one beat at the last call
    bool running = false;

    // Stops the metronome and sets the grid to 120 BPM in 4/4 at the stream's rate.
    void prepare (double streamSampleRate) noexcept;
};

// Mixes the clicks into every channel of the buffer, each sample then held within
// +-0.98. When not running the buffer is left untouched and a click in progress is cut.
// A start, a reset request or a change of beats or unit puts beat 0 on the next sample.
void renderMetronomeClick (MetronomeClick& state, juce::AudioBuffer<float>& buffer, bool running, double tempoBpm,
                           int beatsPerBar, int unit, bool accent, bool reset) noexcept;
