#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A fixed guitar DI performance for rendering reference spectra: single notes across the
// neck and strummed chords from plucked strings, about 16 seconds with a short silent tail,
// peaking near -8 dBFS. The same bytes on every run and platform (own integer noise source).
juce::AudioBuffer<float> makeReferencePerformance (double sampleRate);
