#pragma once

#include "engine/neural/ModelRateBridge.h"
#include "engine/neural/NeuralAmpModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Constructs one model from an image; null when the image does not load.
std::unique_ptr<NeuralAmpModel> createNeuralAmpModel (const void* data, std::size_t size);

// The slots a rig needs as (first, second), -1 meaning none: (pedal slot, amp slot) when the
// pedal type has a model, otherwise (amp slot, -1).
std::pair<int, int> modelSlotsFor (int tone, int ampType, int pedalType);

// The thirteen neural model slots, two instances each (one per audio channel). A pedal-only
// bank, as every pedal-board slot owns, loads just the drive pedal slots.
class ModelBank
{
public:
    static constexpr int slotCount = 13;
    static constexpr float inputLimit = 8.0f;

    struct Image
    {
        const void* data = nullptr;
        std::size_t size = 0;
    };
    using Images = std::array<Image, slotCount>;

    // The images compiled into the program, in slot order.
    static Images embeddedImages();

    explicit ModelBank (bool pedalOnly);
    ModelBank (bool pedalOnly, const Images& images);
    ~ModelBank();

    ModelBank (const ModelBank&) = delete;
    ModelBank& operator= (const ModelBank&) = delete;

    // Sizes the scratch buffers and primes every model. A model whose image records another
    // rate than the stream's runs at its own rate inside a rate bridge. Allocates: call while
    // stopped.
    void prepare (double sampleRate, int blockSize);
    void reset() noexcept;

    // The delay the rate bridges add to a model's output (0 when every model runs at the
    // stream's rate).
    int getLatencySamples() const noexcept { return latency; }

    bool hasModelsFor (int tone, int ampType, int pedalType) const noexcept;

    // Runs the amp type's model over the first two channels in place.
    void process (int ampType, juce::AudioBuffer<float>& buffer, float inputGain) noexcept;

    // Runs one pedal model over the first two channels in place, then applies the output gain.
    void processSingle (int pedalType, juce::AudioBuffer<float>& buffer, float inputGain, float outputGain,
                        int tone) noexcept;

    // Brings the part [from, to) of the memory the amp type's model runs on into the cache,
    // ahead of a switch to it; nothing that is heard changes.
    void warmAmp (int ampType, float from, float to) noexcept;

    bool isSlotLoaded (int slot) const noexcept { return slot >= 0 && slot < slotCount && slots[size_t (slot)].loaded; }
    int getMaxBlock() const noexcept { return maxBlock; }

private:
    struct Slot
    {
        std::unique_ptr<NeuralAmpModel> instances[2];
        bool loaded = false;
        // While both channels have fed bit-identical input since the instances were last
        // cleared, the second instance's output is the first's: it is not run, and takes
        // the first's state when the channels part.
        bool inLockstep = true;
        std::unique_ptr<ModelRateBridge> bridge; // null while the model runs at the stream's rate
        // The bridge was reset and is settled on silence when the slot next plays, so that a
        // reset costs only the slots that are heard.
        bool bridgeUnsettled = false;
    };

    // Gained and clamped input of channel c into its input scratch vector.
    void gainIntoScratch (const juce::AudioBuffer<float>& buffer, int channel, float inputGain) noexcept;
    void runSlot (int slot, juce::AudioBuffer<float>& buffer, float inputGain, float outputGain) noexcept;
    void runBridged (Slot& slot, int channels, int n) noexcept;
    void settleBridge (Slot& slot) noexcept;

    std::array<Slot, slotCount> slots;
    std::vector<float> inputScratch[2];
    std::vector<float> outputScratch[2];
    int maxBlock = 0;
    int latency = 0;
    float touchedSum = 0.0f; // keeps warmAmp's reads
};
