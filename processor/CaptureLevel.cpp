/*
 * Measures how loud a rendered capture leaves the output stage and turns that into a trim. The
 * capture plays through a private stage after a stretch of silence; its peak and the power of
 * 0.3-second windows are collected, and quiet windows are gated out. The trim then follows from
 * the target level, the peak headroom and the tone family's limits. A refused or stopped
 * measurement travels up as an empty optional and leaves the processor as NaN.
 */
#include "processor/CaptureLevel.h"

#include "processor/HarmosineProcessor.h"

#include "engine/effects/PostEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr float measuredOutputDb = -48.0f;
// This is the distance from measuredOutputDb to -24 dB, so the two constants must change together.
constexpr float readingOffsetDb = 24.0f; // the reading is given as if the output stood at -24 dB
constexpr float clipPeak = 0.979f;
constexpr int warmUpPauseMs = 100;
constexpr int pauseSliceMs = 10;

// The sum holds the squares of both channels while count counts frames, hence the factor 2 in
// power(). A window must have received at least one frame before power() is asked.
struct Window
{
    double sum = 0.0;
    int count = 0;

    double power() const noexcept { return sum / (2.0 * count); }
};

// The pause before the warm-up blocks, in slices so that a stop request is seen within one.
bool pauseUnlessStopped (const std::function<bool()>& shouldStop)
{
    for (int waited = 0; waited < warmUpPauseMs; waited += pauseSliceMs)
    {
        if (shouldStop())
            return false;
        juce::Thread::sleep (pauseSliceMs);
    }
    return ! shouldStop();
}
} // namespace

void loadCaptureBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& capture, int offset, int n)
{
    block.setSize (2, n, false, false, true);
    const bool clear = capture.hasBeenCleared() || capture.getNumChannels() == 0;
    for (int channel = 0; channel < 2; ++channel)
    {
        if (clear)
            block.clear (channel, 0, n);
        else
            block.copyFrom (channel, 0, capture, std::min (channel, capture.getNumChannels() - 1), offset, n);
    }
}

std::optional<CaptureLevelReading> readCaptureLevel (const juce::AudioBuffer<float>& capture, double sampleRate,
                                                     int blockSize, RigSettings settings, const MatchEqTable& matchTable,
                                                     bool matchActive, const std::function<bool()>& shouldStop)
{
    const int total = capture.getNumSamples();
    // Half a second is gated away at the start, so this minimum leaves at least a quarter second
    // to measure: at 48 kHz, 36000 samples with 12000 of them counted.
    if (total < (int) std::floor (0.75 * sampleRate) || blockSize <= 0 || shouldStop())
        return std::nullopt;

    // A private stage with its own state: the live chain is never touched from here.
    auto stage = std::make_unique<PostEffects>();
    stage->prepare (sampleRate, blockSize);
    // The settings are a copy, so these overrides stay local. They make the reading independent of
    // the player's output level, the trim already in force and the amount control.
    settings.output = measuredOutputDb;
    settings.calibratedOutputTrimDb = 0.0f;
    settings.amount = 1.0f;

    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    stage->process (block, settings, matchTable, matchActive);
    if (! pauseUnlessStopped (shouldStop))
        return std::nullopt;
    // About one second of silence, 93 blocks at 48 kHz with 512 samples, goes through the stage
    // before the capture does.
    const int warmUpBlocks = (int) std::floor (sampleRate / blockSize);
    for (int k = 0; k < warmUpBlocks; ++k)
    {
        if (shouldStop())
            return std::nullopt;
        block.clear();
        stage->process (block, settings, matchTable, matchActive);
    }

    const int gateStart = (int) std::floor (0.5 * sampleRate);
    const int windowLength = std::max (1, (int) std::floor (0.3 * sampleRate));
    // The division rounds up so that a partial last window has a slot. Three seconds at 48 kHz
    // leave 120000 frames after the gate; windows of 14400 make nine, the last with 4800 frames.
    std::vector<Window> windows ((size_t) std::max (0, (total - gateStart + windowLength - 1) / windowLength));
    float peak = 0.0f;
    for (int offset = 0; offset < total; offset += blockSize)
    {
        if (shouldStop())
            return std::nullopt;
        const int n = std::min (blockSize, total - offset);
        loadCaptureBlock (block, capture, offset, n);
        stage->process (block, settings, matchTable, matchActive);

        const float* left = block.getReadPointer (0);
        const float* right = block.getReadPointer (1);
        for (int i = 0; i < n; ++i)
        {
            // The peak covers the whole capture, including the first half second that the windows
            // leave out.
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
            const int position = offset + i;
            if (position >= gateStart)
            {
                auto& window = windows[(size_t) ((position - gateStart) / windowLength)];
                window.sum += (double) left[i] * left[i] + (double) right[i] * right[i];
                ++window.count;
            }
        }
    }

    double loudest = 0.0;
    for (const auto& window : windows)
        loudest = std::max (loudest, window.power());
    double energy = 0.0;
    long long counted = 0;
    // Windows more than 30 dB below the loudest, such as rests between notes, do not pull the
    // level down. Adding sums and counts instead of averaging windows weighs a short last window
    // by its length. For pure silence all windows pass, and the energy test below refuses the
    // reading.
    for (const auto& window : windows)
        if (window.power() >= 0.001 * loudest)
        {
            energy += window.sum;
            counted += window.count;
        }
    if (counted == 0 || energy < 1e-14 || peak >= clipPeak)
        return std::nullopt;

    CaptureLevelReading reading;
    // A mean square of 0.00001 is -50 dB and reads as -26 dB after the offset.
    reading.levelDb = (float) (10.0 * std::log10 (energy / (2.0 * (double) counted))) + readingOffsetDb;
    reading.peakDb = (peak > 0.0f ? std::max (20.0f * std::log10 (peak), -120.0f) : -120.0f) + readingOffsetDb;
    return reading;
}

float captureTrimDb (const CaptureLevelReading& reading, ToneLevelFamily family, float targetDb, float* headroomDb) noexcept
{
    const float headroom = peakTargetDb (family) - reading.peakDb;
    if (headroomDb != nullptr)
        *headroomDb = headroom;
    // The smaller demand wins: if the level asks for +8 dB but the peak leaves 5 dB, 5 dB goes
    // into the family clamp. The headroom handed back is the value before that clamp.
    return clampTrimDb (std::min (headroom, targetDb - reading.levelDb), family);
}

float HarmosineProcessor::measureCaptureLevel (const juce::AudioBuffer<float>& capture, const RigSettings& settings,
                                               const MatchEqTable& matchTable, bool matchActive, float* headroomDb,
                                               const std::function<bool()>& shouldStop) const
{
    // An empty shouldStop is allowed and not called; the thread's own exit request ends the
    // measurement either way.
    const auto reading = readCaptureLevel (capture, sampleRate, blockSize, settings, matchTable, matchActive,
                                           [this, &shouldStop] { return threadShouldExit() || (shouldStop && shouldStop()); });
    // NaN fails ordinary comparisons, so a caller has to test for it explicitly before using the
    // trim.
    if (! reading)
        return std::numeric_limits<float>::quiet_NaN();
    const int tone = juce::jlimit (0, toneCount - 1, currentTone.load());
    return captureTrimDb (*reading, toneFacts[(size_t) tone].levelFamily, levelCalibrationTable().targetDb, headroomDb);
}
