#pragma once

#include "engine/RigSettings.h"
#include "engine/cabinet/MicGridSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

namespace hsAudio
{
// The microphone fields of a block's settings, as the cabinet stage hands them on.
struct MicStudioSettings
{
    bool cabMicMode = false;
    bool cabMicSource = false; // true: the reference set, false: the built-in grid
    int32_t bank = 0;          // cabinet index in the chosen set
    MicSettings micA, micB;
};

// Two virtual microphones in front of one cabinet of a microphone grid. Each microphone's
// response is blended from the four nearest grid points and convolved directly with the
// input (time domain), so position, distance and model changes glide without latency.
class CabinetConvolver
{
public:
    static constexpr int maxIrLength = 8192;
    static constexpr int historyLength = 2 * maxIrLength;
    // Responses are zero-padded to a multiple of this so the dot products need no tail loop.
    static constexpr int tapBlock = 16;
    static constexpr int numMics = 2;

    struct MicState
    {
        using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

        const MicGridCabinet* cabinet = nullptr;
        int model = 0;
        int speaker = 0;
        // Smoothed values of the last interpolation; -1 marks the response stale.
        float lastPosition = -1.0f, lastDistance = -1.0f, lastCrossFade = -1.0f;
        int settleCounter = 0;
        float pendingPosition = 0.0f, pendingDistance = 0.0f;
        Smoother position, distance, gain, pan, crossFade;
        // Time-reversed, so tap k multiplies the k-th oldest of the last L inputs.
        alignas (64) float current[maxIrLength];
        alignas (64) float previous[maxIrLength];
    };

    CabinetConvolver();

    void setGridSets (std::shared_ptr<const MicGridSet> builtIn, std::shared_ptr<const MicGridSet> reference);
    const std::shared_ptr<const MicGridSet>& getBuiltInSet() const noexcept { return builtInSet; }
    const std::shared_ptr<const MicGridSet>& getReferenceSet() const noexcept { return referenceSet; }

    // Sets the ramp lengths of the microphone smoothers.
    void setSampleRate (double newSampleRate);

    // Clears the histories and both microphones; the next block snaps to its settings.
    void reset();

    // Replaces up to two channels in place with the two microphones' mix.
    void process (juce::AudioBuffer<float>& buffer, const MicStudioSettings& settings);

private:
    void prepareMic (MicState& mic, const MicSettings& settings, const MicGridCabinet& cabinet);
    void clearHistories() noexcept;

    double sampleRate = 48000.0;
    std::shared_ptr<const MicGridSet> builtInSet, referenceSet;
    MicState mics[numMics];
    alignas (64) float history[2][historyLength];
    int writePosition = 0;
    // How many of the latest inputs are bit for bit the same on both channels (up to the
    // longest response): once it covers the response, one channel's dot products serve both.
    int alikeInputs = 0;
    int64_t runningCount = 0;
    int lengthInUse = 0;
    bool fresh = true;
};

// Refreshes one microphone's current response from the grid when its smoothed position,
// distance or cross-fade moved since the last call; true when it did.
bool interpolateMicIr (CabinetConvolver::MicState& mic, const MicGridCabinet& cabinet, int irLength);
} // namespace hsAudio
