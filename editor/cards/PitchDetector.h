#pragma once

#include <vector>

namespace editorCards
{
// The tuner's pitch detector: a difference function with cumulative-mean normalisation
// over one buffer of a single string, searched from 60 Hz to 1,200 Hz. Keeps its two work
// arrays between calls so that a steady tuner reuses them.
class PitchDetector
{
public:
    // The frequency in Hz, or 0 when no pitch is found (too few samples, RMS below 0.01,
    // an unusable sample rate, no dip below 0.15); confidence is written in every case.
    float detectPitch (const float* samples, int count, double sampleRate, float& confidence);

private:
    std::vector<float> difference, normalised;
};

// A pitch as a fractional MIDI note number (A4 = 69), and back.
float noteFromFrequency (float hz);
float frequencyFromNote (float note);
} // namespace editorCards
