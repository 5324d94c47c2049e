// Loading of NVMD model images: every validation step, then the regrouping of the
// weights into the layout the inference kernels read. Kept apart from the per-sample code.
#include "engine/neural/NeuralAmpModel.h"

#include "engine/neural/Crc32.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t headerSize = 64;
constexpr uint32_t maxLayers = 128;
constexpr uint32_t maxDilation = 65536;
constexpr uint32_t maxKernelSize = 256;

// Upper bound on the summed ring lengths of all layers. One layer of the largest shape
// (dilation 65,536, kernel 256) fits; an image that asks for more state than that would
// otherwise make the loader reserve many gigabytes.
constexpr uint64_t maxTotalRingFrames = uint64_t (1) << 24;

uint32_t readU32 (const uint8_t* p) noexcept
{
    return uint32_t (p[0]) | (uint32_t (p[1]) << 8) | (uint32_t (p[2]) << 16) | (uint32_t (p[3]) << 24);
}

float readF32 (const uint8_t* p) noexcept
{
    const uint32_t bits = readU32 (p);
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

bool isFiniteBits (float f) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

bool fail (std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Reads consecutive little-endian floats from the weight block.
struct WeightCursor
{
    const uint8_t* p;

    float next() noexcept
    {
        const float f = readF32 (p);
        p += 4;
        return f;
    }

    // The next weight, weightCopies times from at.
    void copiesInto (float* at) noexcept { std::fill_n (at, weightCopies, next()); }

    void into (AlignedFloats& target, std::size_t count)
    {
        target.resize (count * weightCopies);
        for (std::size_t i = 0; i < count; ++i)
            copiesInto (target.data() + i * weightCopies);
    }
};
} // namespace

bool NeuralAmpModel::load (const void* data, std::size_t size, std::string* error)
{
    layers.clear();
    silentState.clear(); // another model's steady state; priming records this one's
    valid = false;

    if (data == nullptr || size < headerSize)
        return fail (error, "model is truncated");

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (std::memcmp (bytes, "NVMD", 4) != 0)
        return fail (error, "invalid NVMD signature");

    const uint32_t version = readU32 (bytes + 4);
    const uint32_t rate = readU32 (bytes + 8);
    const uint32_t channelCount = readU32 (bytes + 12);
    const uint32_t layerCount = readU32 (bytes + 16);
    const uint32_t taps = readU32 (bytes + 20);
    const uint32_t weightCount = readU32 (bytes + 24);
    const uint32_t storedCrc = readU32 (bytes + 28);

    if (version != 1 || channelCount != uint32_t (channels) || taps != uint32_t (headTaps)
        || layerCount < 1 || layerCount > maxLayers)
        return fail (error, "unsupported NVMD topology or version");
    sampleRate = int32_t (rate);

    const uint64_t expectedSize = uint64_t (headerSize) + 8u * uint64_t (layerCount) + 4u * uint64_t (weightCount);
    if (uint64_t (size) != expectedSize)
        return fail (error, "NVMD size does not match its header");

    if (crc32Ieee (bytes + headerSize, size - headerSize) != storedCrc)
        return fail (error, "NVMD checksum failed");

    const uint8_t* table = bytes + headerSize;
    uint64_t expectedWeights = 8 + 130;
    uint64_t totalRingFrames = 0;
    for (uint32_t i = 0; i < layerCount; ++i)
    {
        const uint32_t dilation = readU32 (table + 8 * i);
        const uint32_t kernel = readU32 (table + 8 * i + 4);
        if (dilation == 0 || dilation > maxDilation || kernel == 0 || kernel > maxKernelSize)
            return fail (error, "invalid NVMD convolution shape");
        expectedWeights += 64u * uint64_t (kernel) + 88u;
        totalRingFrames += uint64_t (dilation) * (kernel - 1) + 1;
    }
    if (totalRingFrames > maxTotalRingFrames)
        return fail (error, "invalid NVMD convolution shape");

    if (uint64_t (weightCount) != expectedWeights)
        return fail (error, "NVMD weight count does not match its topology");

    WeightCursor w { table + 8 * std::size_t (layerCount) };
    for (int c = 0; c < channels; ++c)
        w.copiesInto (inputWeights + c * weightCopies);

    layers.resize (layerCount);
    for (uint32_t i = 0; i < layerCount; ++i)
    {
        auto& layer = layers[i];
        layer.dilation = int32_t (readU32 (table + 8 * i));
        layer.kernelSize = int32_t (readU32 (table + 8 * i + 4));
        layer.ringLength = layer.dilation * (layer.kernelSize - 1) + 1;
        layer.ringFrames = layer.ringLength - 1 + chunkLength;
        layer.ringStride = layer.ringFrames + chunkLength;

        // File order is output, input, tap; memory order is tap, output, input.
        const int k = layer.kernelSize;
        layer.convWeights.resize (std::size_t (k) * 64 * weightCopies);
        for (int out = 0; out < channels; ++out)
            for (int in = 0; in < channels; ++in)
                for (int tap = 0; tap < k; ++tap)
                    w.copiesInto (layer.convWeights.data() + (std::size_t (tap) * 64 + std::size_t (out * channels + in)) * weightCopies);

        w.into (layer.bias, channels);
        w.into (layer.inputWeights, channels);
        w.into (layer.mixWeights, channels * channels);
        w.into (layer.mixBias, channels);
        layer.ring.assign (std::size_t (layer.ringStride) * channels, 0.0f);
    }

    // File order is channel, tap; memory order is tap, channel.
    headWeights.resize (headTaps * channels * weightCopies);
    for (int c = 0; c < channels; ++c)
        for (int t = 0; t < headTaps; ++t)
            w.copiesInto (headWeights.data() + std::size_t (t * channels + c) * weightCopies);

    outputBias = w.next();
    outputGain = w.next();
    if (! isFiniteBits (outputGain))
    {
        layers.clear();
        return fail (error, "NVMD contains invalid coefficients");
    }

    chunkInput.assign (chunkLength, 0.0f);
    skipSums.assign (std::size_t (skipStride) * channels, 0.0f);

    reset();
    valid = true;
    return true;
}
