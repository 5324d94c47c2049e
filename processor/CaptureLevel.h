#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "processor/LevelCalibration.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>

// The loudness of a rendered learn capture (the capture after the amp section) as the output
// stage would play it: the post effects of a fresh chain at a fixed output level, a gated RMS
// over 0.3-second windows and the peak, both in dB.
struct CaptureLevelReading
{
    float levelDb = 0.0f;
    float peakDb = 0.0f;
};

// Samples [offset, offset + n) of a capture as a two-channel block (sized to n): a mono capture
// on both channels, a cleared capture as silence.
void loadCaptureBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& capture, int offset, int n);

// Nothing for a capture shorter than three quarters of a second, a silent render, a render
// whose peak reaches 0.979, or when shouldStop answers true (it is asked once per block and
// during the warm-up pause, so a measurement never holds up the thread that wants to stop).
std::optional<CaptureLevelReading> readCaptureLevel (const juce::AudioBuffer<float>& capture, double sampleRate,
                                                     int blockSize, RigSettings settings, const MatchEqTable& matchTable,
                                                     bool matchActive, const std::function<bool()>& shouldStop);

// The trim that brings the reading to the target without pushing its peak past the family's
// peak target, within the family's limits; headroomDb (optional) receives the peak headroom.
float captureTrimDb (const CaptureLevelReading& reading, ToneLevelFamily family, float targetDb, float* headroomDb = nullptr) noexcept;
