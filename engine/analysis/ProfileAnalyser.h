#pragma once

#include "engine/analysis/ProfileCurve.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Averages the third-octave band powers of 8,192-point frames (hop 2,048) over the
// frames within 35 dB of the loudest one. Reads at most sampleCount samples of the
// first two channels (a mono buffer counts as both sides). Too short, too quiet or
// too sparse a recording gives an invalid curve. Allocates its work buffers per call;
// meant for the analysis thread.
ProfileCurve analyseProfileCurve (const juce::AudioBuffer<float>& buffer, double sampleRate, int sampleCount,
                                  const juce::String& name);
