#include "engine/neural/NeuralAmpModel.h"

#include <algorithm>
#include <cstring>

NeuralAmpModel::NeuralAmpModel() : useVectorKernel (vectorKernelAvailable()) {}

void NeuralAmpModel::reset() noexcept
{
    for (auto& layer : layers)
    {
        std::fill (layer.ring.begin(), layer.ring.end(), 0.0f);
        layer.writeIndex = 0;
    }
    std::memset (headHistory, 0, sizeof headHistory);
    headIndex = 0;
}

void NeuralAmpModel::copyStateFrom (const NeuralAmpModel& other) noexcept
{
    for (std::size_t l = 0, count = std::min (layers.size(), other.layers.size()); l < count; ++l)
    {
        const auto& from = other.layers[l];
        auto& to = layers[l];
        std::copy_n (from.ring.begin(), std::min (from.ring.size(), to.ring.size()), to.ring.begin());
        to.writeIndex = from.writeIndex;
    }
    std::memcpy (headHistory, other.headHistory, sizeof headHistory);
    headIndex = other.headIndex;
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

    const int chunk = std::max (1, blockSize);
    std::vector<float> silence (std::size_t (chunk), 0.0f), output (std::size_t (chunk), 0.0f);
    const int64_t length = warmUpLength();

    // Two passes over the receptive field: afterwards the state is the network's
    // steady response to silence.
    for (int pass = 0; pass < 2; ++pass)
        for (int64_t done = 0; done < length;)
        {
            const int n = int (std::min<int64_t> (chunk, length - done));
            process (silence.data(), output.data(), n);
            done += n;
        }
}

void NeuralAmpModel::process (const float* input, float* output, int count) noexcept
{
    if (! valid || input == nullptr || output == nullptr || count <= 0)
        return;

    if (useVectorKernel)
        processVector (input, output, count);
    else
        processPortable (input, output, count);
}
