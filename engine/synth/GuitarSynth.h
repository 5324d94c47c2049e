#pragma once

#include "engine/RigSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Monophonic synth voice played by the guitar: it follows the guitar's level, derives
// a square wave and a square an octave below from the zero crossings of a band-passed
// copy of the input, mixes them with a fuzz of the guitar itself and sends the mix
// through a resonant low-pass whose cutoff jumps up at every picked note and decays.
class GuitarSynth
{
public:
    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    // Replaces every channel of the buffer with the voice (mono in, the same voice out
    // on every channel). A buffer without channels is left alone.
    void process (juce::AudioBuffer<float>& buffer, int numSamples, const GuitarSynthSettings& settings) noexcept;

private:
    double sampleRate = 48000.0;
    float lowFollower = 0.0f;
    float band1 = 0.0f, band2 = 0.0f;
    float level = 0.0f;
    float slowLevel = 0.0f;
    float amplitude = 0.0f;
    float gate = 0.0f;
    int sign = 1;
    int subSign = 1;
    float filterEnvelope = 0.0f;
    bool onset = false;
    float svf1 = 0.0f, svf2 = 0.0f;
    float lastFilterOut = 0.0f, dcOut = 0.0f;
};
