/*
 * Assembles complete model images in memory from a list of layer shapes and a flat list of
 * weights. The shapes decide the number and order of the generated weights; the image builder then
 * writes header, layer table and weights in little-endian order and seals the body with a checksum
 * as its last step. A test that edits bytes past the header has to reseal the image for the
 * checksum to match again.
 */
#include "NvmdTestImages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

std::vector<LayerShape> embeddedTopology()
{
    const uint32_t series[] = { 1, 3, 7, 17, 41, 101, 239 };
    std::vector<LayerShape> layers;
    for (int round = 0; round < 2; ++round)
        for (uint32_t d : series)
            layers.push_back ({ d, 6 });
    layers.push_back ({ 1, 15 });
    layers.push_back ({ 13, 15 });
    for (uint32_t d : series)
        layers.push_back ({ d, 6 });
    return layers;
}

// For the embedded topology the kernels add up to 156, so the count is 8 + 156 * 64 + 23 * 88 +
// 130 = 12146.
uint64_t nvmdWeightCount (const std::vector<LayerShape>& layers)
{
    uint64_t count = 8;
    for (const auto& [dilation, kernel] : layers)
        count += uint64_t (kernel) * 8 * 8 // convolution
               + 8 + 8 + 64 + 8;           // bias, input weights, mix matrix, mix bias
    return count + 8 * 16 + 2;
}

// A zeroed bias draws no random number, so with one seed the two zeroBiases settings also differ
// in the weights that follow the first bias. A seed repeats its weights only within one standard
// library, as the distribution's algorithm is not standardised.
std::vector<float> randomNvmdWeights (const std::vector<LayerShape>& layers, uint32_t seed, float scale, bool zeroBiases)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> uniform (-scale, scale);
    auto r = [&] { return uniform (rng); };
    std::vector<float> w;
    for (int c = 0; c < 8; ++c)
        w.push_back (r() * 4.0f);
    for (const auto& [dilation, kernel] : layers)
    {
        // Dividing by the kernel size keeps the sum over one channel pair's taps within +-scale,
        // however long the kernel.
        for (uint32_t i = 0; i < 64 * kernel; ++i)
            w.push_back (r() / float (kernel));
        for (int c = 0; c < 8; ++c)
            w.push_back (zeroBiases ? 0.0f : r() * 0.1f);
        for (int c = 0; c < 8; ++c)
            w.push_back (r());
        for (int i = 0; i < 64; ++i)
            w.push_back (r() * 0.5f);
        for (int c = 0; c < 8; ++c)
            w.push_back (zeroBiases ? 0.0f : r() * 0.1f);
    }
    for (int i = 0; i < 128; ++i)
        w.push_back (r() * 0.3f);
    w.push_back (zeroBiases ? 0.0f : r() * 0.1f);
    w.push_back (1.0f);
    return w;
}

uint32_t bitwiseCrc32 (const uint8_t* data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // Low bit first: 0u - 1u is all ones and lets the polynomial through, 0u - 0u masks it
        // out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putU32 (std::vector<uint8_t>& image, std::size_t offset, uint32_t value)
{
    // at() throws if the four bytes do not fit; those before the end are already written by then.
    for (int i = 0; i < 4; ++i)
        image.at (offset + std::size_t (i)) = uint8_t (value >> (8 * i));
}

void putF32 (std::vector<uint8_t>& image, std::size_t offset, float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, 4);
    putU32 (image, offset, bits);
}

// Covers the bytes from 64 on, so a header edit leaves the checksum matching. The image must hold
// at least the 64 header bytes, or the unsigned size would wrap.
void resealNvmdImage (std::vector<uint8_t>& image)
{
    putU32 (image, 28, bitwiseCrc32 (image.data() + 64, image.size() - 64));
}

// The weight count comes from the vector and is not compared with the layers, so the two may
// disagree in the image.
std::vector<uint8_t> makeNvmdImage (const std::vector<LayerShape>& layers, const std::vector<float>& weights,
                                    uint32_t sampleRate)
{
    std::vector<uint8_t> image (64 + 8 * layers.size() + 4 * weights.size(), 0);
    std::memcpy (image.data(), "NVMD", 4);
    putU32 (image, 4, 1);
    putU32 (image, 8, sampleRate);
    putU32 (image, 12, 8);
    putU32 (image, 16, uint32_t (layers.size()));
    putU32 (image, 20, 16);
    putU32 (image, 24, uint32_t (weights.size()));
    for (std::size_t i = 32; i < 64; ++i)
        image[i] = uint8_t (0xA5 ^ i);
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        putU32 (image, 64 + 8 * i, layers[i].first);
        putU32 (image, 68 + 8 * i, layers[i].second);
    }
    const std::size_t weightStart = 64 + 8 * layers.size();
    for (std::size_t i = 0; i < weights.size(); ++i)
        putF32 (image, weightStart + 4 * i, weights[i]);
    resealNvmdImage (image);
    return image;
}

std::vector<uint8_t> readSourceFile (const std::string& relativePath)
{
    // Without the variable the path is relative to the working directory.
    const char* root = std::getenv ("VEV_SOURCE_DIR");
    const std::string path = std::string (root != nullptr ? root : ".") + "/" + relativePath;
    std::ifstream in (path, std::ios::binary);
    if (! in)
        throw std::runtime_error ("cannot read " + path);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}
