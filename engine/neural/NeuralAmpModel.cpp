/*
 * Manages the running state of a loaded model and hands each block to the vector kernel chosen for
 * it. That state is every layer's ring and write index plus the skip sums: process() advances it,
 * and the other methods clear, copy, restore or read it. prime() has to follow a load, because it
 * records the steady values that returnToSilence() later writes back.
 */
#include "engine/neural/NeuralAmpModel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

NeuralAmpModel::NeuralAmpModel() noexcept : kernel (fastestKernel()) {}

void NeuralAmpModel::reset() noexcept
{
    for (auto& layer : layers)
    {
        std::fill (layer.ring.begin(), layer.ring.end(), 0.0f);
        layer.writeIndex = 0;
    }
    // The recorded silent state survives, so returnToSilence() still works after a reset.
    // chunkInput needs no clearing: each chunk overwrites what it reads.
    std::fill (skipSums.begin(), skipSums.end(), 0.0f);
}

void NeuralAmpModel::returnToSilence() noexcept
{
    // Ten layers need (10 + 1) * 8 = 88 values; after a load without priming there are none.
    if (silentState.size() != (layers.size() + 1) * channels)
    {
        reset();
        return;
    }
    // Values are consumed in the order prime() pushed them: layer by layer, channel by channel,
    // skip sums last.
    const float* value = silentState.data();
    for (auto& layer : layers)
    {
        for (int c = 0; c < channels; ++c)
            std::fill_n (layer.ring.begin() + std::ptrdiff_t (c) * layer.ringStride, layer.ringStride, *value++);
        // All frames of a channel are now equal, so any index in range would give the same output.
        layer.writeIndex = 0;
    }
    for (int c = 0; c < channels; ++c)
        std::fill_n (skipSums.begin() + std::ptrdiff_t (c) * skipStride, skipStride, *value++);
}

void NeuralAmpModel::copyStateFrom (const NeuralAmpModel& other) noexcept
{
    for (std::size_t l = 0, count = std::min (layers.size(), other.layers.size()); l < count; ++l)
    {
        const auto& from = other.layers[l];
        auto& to = layers[l];
        // The whole ring is copied, including the mirrored chunk behind its end, so nothing has to
        // be mirrored again.
        std::copy_n (from.ring.begin(), std::min (from.ring.size(), to.ring.size()), to.ring.begin());
        to.writeIndex = from.writeIndex;
    }
    std::copy_n (other.skipSums.begin(), std::min (other.skipSums.size(), skipSums.size()), skipSums.begin());
}

float NeuralAmpModel::touchMemory (float from, float to) const noexcept
{
    constexpr std::size_t lineFloats = 64 / sizeof (float);
    // This total must cover the same arrays as the touch calls below, or the fractions would miss
    // the tail.
    std::size_t total = std::size (inputWeights) + headWeights.size() + skipSums.size() + chunkInput.size();
    for (const auto& layer : layers)
        total += layer.convWeights.size() + layer.bias.size() + layer.inputWeights.size() + layer.mixWeights.size()
               + layer.mixBias.size() + layer.ring.size();
    const auto begin = (std::size_t) ((double) std::clamp (from, 0.0f, 1.0f) * (double) total);
    const auto end = (std::size_t) ((double) std::clamp (to, 0.0f, 1.0f) * (double) total);

    float sum = 0.0f;
    std::size_t offset = 0; // of data[0] in the whole
    const auto touch = [&] (const float* data, std::size_t size)
    {
        // The overlap of the requested range with this array, in floats of the whole. With a range
        // of 250 to 500 and an array at offset 400, reading starts at data[0].
        const std::size_t first = std::max (begin, offset), last = std::min (end, offset + size);
        for (std::size_t i = first; i < last; i += lineFloats)
            sum += data[i - offset];
        if (first < last) // the stride can step over the range's last line
            sum += data[last - 1 - offset];
        offset += size;
    };
    touch (inputWeights, std::size (inputWeights));
    for (const auto& layer : layers)
    {
        touch (layer.convWeights.data(), layer.convWeights.size());
        touch (layer.bias.data(), layer.bias.size());
        touch (layer.inputWeights.data(), layer.inputWeights.size());
        touch (layer.mixWeights.data(), layer.mixWeights.size());
        touch (layer.mixBias.data(), layer.mixBias.size());
        touch (layer.ring.data(), layer.ring.size());
    }
    touch (headWeights.data(), headWeights.size());
    touch (skipSums.data(), skipSums.size());
    touch (chunkInput.data(), chunkInput.size());
    return sum;
}

int64_t NeuralAmpModel::warmUpLength() const noexcept
{
    int64_t length = headTaps;
    for (const auto& layer : layers)
        length += int64_t (layer.kernelSize - 1) * layer.dilation;
    return length;
}

void NeuralAmpModel::prime (int blockSize)
{
    reset();
    if (! valid)
        return;

    // At least one sample per pass, or the loop below would never advance.
    const int chunk = std::max (1, blockSize);
    std::vector<float> silence (std::size_t (chunk), 0.0f), output (std::size_t (chunk), 0.0f);

    // On silence every layer's input is constant, so each layer settles once its reach has
    // filled, one after another, and the head once it has seen the last layer settle:
    // after one pass over the receptive field the state is the network's steady response
    // to silence, and more silence leaves every output as it is.
    for (int64_t done = 0, length = warmUpLength(); done < length;)
    {
        const int n = int (std::min<int64_t> (chunk, length - done));
        process (silence.data(), output.data(), n);
        done += n;
    }

    // Each channel's newest frame and newest skip sum stand for the whole steady state.
    silentState.clear();
    // The write index names the next frame to fill, so the newest lies one behind it; adding
    // ringFrames first keeps index 0 from going negative (0 of 130 gives 129).
    for (const auto& layer : layers)
        for (int c = 0; c < channels; ++c)
            silentState.push_back (layer.ring[std::size_t (c) * std::size_t (layer.ringStride)
                                              + std::size_t ((layer.writeIndex + layer.ringFrames - 1) % layer.ringFrames)]);
    // process() leaves the last 15 skip sums in slots 0 to 14, the newest in slot 14.
    for (int c = 0; c < channels; ++c)
        silentState.push_back (skipSums[std::size_t (c) * std::size_t (skipStride) + std::size_t (headTaps - 2)]);
}

void NeuralAmpModel::process (const float* input, float* output, int count) noexcept
{
    // An early return leaves output as it was.
    if (! valid || input == nullptr || output == nullptr || count <= 0)
        return;

    switch (kernel)
    {
        case Kernel::avx512: processAvx512 (input, output, count); break;
        case Kernel::avx2: processAvx2 (input, output, count); break;
        case Kernel::portable: processPortable (input, output, count); break;
    }
}
