#include "engine/neural/ModelBank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int pedalOnlySlots[] = { 0, 1, 10, 11 };

int pedalSlotFor (int tone, int pedalType) noexcept
{
    switch (pedalType)
    {
        case 1: return tone == 6 ? 1 : 0;
        case 4: return 10;
        case 5: return 11;
        case 6: return 12;
        default: return -1;
    }
}

int ampSlotFor (int ampType) noexcept
{
    static constexpr int slotOfAmp[] = { -1, 2, 3, 5, 4, 7, 8, 9 };
    return ampType >= 1 && ampType <= 7 ? slotOfAmp[ampType] : -1;
}

// The models were trained on inputs within +-8. A NaN would stay in every layer ring
// until the next reset, so it enters as silence.
inline float limitInput (float x) noexcept
{
    if (! (x == x))
        return 0.0f;
    return std::min (ModelBank::inputLimit, std::max (-ModelBank::inputLimit, x));
}
} // namespace

std::unique_ptr<NeuralAmpModel> createNeuralAmpModel (const void* data, std::size_t size)
{
    auto model = std::make_unique<NeuralAmpModel>();
    if (! model->load (data, size))
        return nullptr;
    return model;
}

std::pair<int, int> modelSlotsFor (int tone, int ampType, int pedalType)
{
    const int pedal = pedalSlotFor (tone, pedalType);
    const int amp = ampSlotFor (ampType);
    return pedal >= 0 ? std::make_pair (pedal, amp) : std::make_pair (amp, -1);
}

ModelBank::ModelBank (bool pedalOnly) : ModelBank (pedalOnly, embeddedImages()) {}

ModelBank::ModelBank (bool pedalOnly, const Images& images)
{
    auto loadSlot = [&] (int k)
    {
        auto& slot = slots[size_t (k)];
        slot.loaded = true;
        for (auto& instance : slot.instances)
        {
            // The image's own size, so a short resource can never be read past its end.
            instance = createNeuralAmpModel (images[size_t (k)].data, images[size_t (k)].size);
            slot.loaded = slot.loaded && instance != nullptr;
        }
    };

    if (pedalOnly)
        for (int k : pedalOnlySlots)
            loadSlot (k);
    else
        for (int k = 0; k < slotCount; ++k)
            loadSlot (k);
}

ModelBank::~ModelBank() = default;

void ModelBank::prepare (double sampleRate, int blockSize)
{
    maxBlock = std::max (32, blockSize);
    for (int c = 0; c < 2; ++c)
    {
        inputScratch[c].assign (size_t (maxBlock), 0.0f);
        outputScratch[c].assign (size_t (maxBlock), 0.0f);
    }
    latency = 0;
    // Both instances of a slot run the same model, so both settle to the same state: the
    // second takes it from the first instead of priming again.
    for (auto& slot : slots)
    {
        slot.bridge.reset();
        if (slot.loaded)
        {
            slot.instances[0]->prime (maxBlock);
            const double modelRate = slot.instances[0]->getSampleRate();
            if (std::abs (modelRate - sampleRate) > 1.0e-6 * modelRate)
            {
                slot.bridge = std::make_unique<ModelRateBridge>();
                if (slot.bridge->prepare (sampleRate, modelRate, maxBlock))
                {
                    settleBridge (slot);
                    latency = std::max (latency, slot.bridge->getLatencySamples());
                }
                else
                {
                    slot.loaded = false;
                    slot.bridge.reset();
                }
            }
            slot.instances[1]->copyStateFrom (*slot.instances[0]);
        }
        slot.inLockstep = true;
        slot.bridgeUnsettled = false;
    }
}

// The primed model's answer to silence fills both channels of the bridge's filters and queue,
// so the first block starts from the same steady state as at the model's own rate.
void ModelBank::settleBridge (Slot& slot) noexcept
{
    std::fill (inputScratch[0].begin(), inputScratch[0].end(), 0.0f);
    const float* in[2] = { inputScratch[0].data(), inputScratch[0].data() };
    float* out[2] = { outputScratch[0].data(), outputScratch[1].data() };
    auto& model = *slot.instances[0];
    for (int done = 0, wanted = 2 * slot.bridge->getLatencySamples() + maxBlock; done < wanted; done += maxBlock)
        slot.bridge->process (in, out, maxBlock, [&model] (float* const* channels, int frames) noexcept
        {
            model.process (channels[0], channels[0], frames);
            std::copy_n (channels[0], frames, channels[1]); // the second instance in lockstep
        });
}

void ModelBank::reset() noexcept
{
    for (auto& slot : slots)
    {
        for (auto& instance : slot.instances)
            if (instance != nullptr)
                instance->returnToSilence();
        if (slot.bridge != nullptr)
        {
            slot.bridge->reset();
            slot.bridgeUnsettled = true;
        }
        slot.inLockstep = true;
    }
}

bool ModelBank::hasModelsFor (int tone, int ampType, int pedalType) const noexcept
{
    const auto [first, second] = modelSlotsFor (tone, ampType, pedalType);
    for (int slot : { first, second })
        if (slot >= 0 && ! slots[size_t (slot)].loaded)
            return false;
    return ampType > 0;
}

void ModelBank::gainIntoScratch (const juce::AudioBuffer<float>& buffer, int channel, float inputGain) noexcept
{
    const float* source = buffer.getReadPointer (channel);
    float* scratch = inputScratch[channel].data();
    for (int j = 0, n = buffer.getNumSamples(); j < n; ++j)
        scratch[j] = limitInput (inputGain * source[j]);
}

void ModelBank::runSlot (int slot, juce::AudioBuffer<float>& buffer, float inputGain, float outputGain) noexcept
{
    auto& s = slots[size_t (slot)];
    if (s.bridgeUnsettled) // before the scratch is filled: settling uses it
    {
        settleBridge (s);
        s.bridgeUnsettled = false;
    }
    const int n = buffer.getNumSamples();
    const int channels = std::min (buffer.getNumChannels(), 2);
    for (int c = 0; c < channels; ++c)
        gainIntoScratch (buffer, c, inputGain);

    // A mono guitar on both channels: one instance serves both, with the same result.
    const bool sameInput = channels == 2 && std::memcmp (inputScratch[0].data(), inputScratch[1].data(), sizeof (float) * size_t (n)) == 0;
    if (s.inLockstep && channels > 0 && ! sameInput)
    {
        s.instances[1]->copyStateFrom (*s.instances[0]);
        s.inLockstep = false;
    }

    if (s.bridge != nullptr)
        runBridged (s, channels, n);
    else
        for (int c = 0; c < channels; ++c)
        {
            if (c == 1 && s.inLockstep)
                std::copy_n (outputScratch[0].data(), n, outputScratch[1].data());
            else
                s.instances[c]->process (inputScratch[c].data(), outputScratch[c].data(), n);
        }

    for (int c = 0; c < channels; ++c)
    {
        const float* out = outputScratch[c].data();
        float* destination = buffer.getWritePointer (c);
        for (int j = 0; j < n; ++j)
            destination[j] = out[j] * outputGain;
    }
}

// The bridge always carries two channels; a mono buffer sends its one twice. While the slot
// is in lockstep the second instance's output is the first's, as at the stream's rate.
void ModelBank::runBridged (Slot& s, int channels, int n) noexcept
{
    const float* in[2] = { inputScratch[0].data(), inputScratch[channels == 2 ? 1 : 0].data() };
    float* out[2] = { outputScratch[0].data(), outputScratch[1].data() };
    s.bridge->process (in, out, n, [&s, channels] (float* const* model, int frames) noexcept
    {
        s.instances[0]->process (model[0], model[0], frames);
        if (channels < 2)
            return;
        if (s.inLockstep)
            std::copy_n (model[0], frames, model[1]);
        else
            s.instances[1]->process (model[1], model[1], frames);
    });
}

void ModelBank::process (int ampType, juce::AudioBuffer<float>& buffer, float inputGain) noexcept
{
    const int n = buffer.getNumSamples();
    const int slot = ampSlotFor (ampType);
    if (n > maxBlock || ampType <= 0 || (slot >= 0 && ! slots[size_t (slot)].loaded))
        return;

    if (slot >= 0)
    {
        runSlot (slot, buffer, inputGain, 1.0f);
        return;
    }

    // A positive type without a model: only the gain and the clamp.
    for (int c = 0, channels = std::min (buffer.getNumChannels(), 2); c < channels; ++c)
    {
        gainIntoScratch (buffer, c, inputGain);
        std::copy (inputScratch[c].begin(), inputScratch[c].begin() + n, buffer.getWritePointer (c));
    }
}

void ModelBank::warmAmp (int ampType, float from, float to) noexcept
{
    const int slot = ampSlotFor (ampType);
    if (ampType <= 0 || ! isSlotLoaded (slot))
        return;
    const auto& s = slots[size_t (slot)];
    float sum = s.instances[0]->touchMemory (from, to);
    if (! s.inLockstep)
        sum += s.instances[1]->touchMemory (from, to);
    touchedSum = sum;
}

void ModelBank::processSingle (int pedalType, juce::AudioBuffer<float>& buffer, float inputGain, float outputGain,
                               int tone) noexcept
{
    const int slot = pedalSlotFor (tone, pedalType);
    if (slot < 0 || buffer.getNumSamples() > maxBlock || ! slots[size_t (slot)].loaded)
        return;
    runSlot (slot, buffer, inputGain, outputGain);
}
