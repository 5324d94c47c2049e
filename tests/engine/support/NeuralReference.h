/*
 * Rebuilds a network from an image's bytes and runs it one sample at a time. The constructor reads
 * the layer table and the weights once; process then feeds the input through the layers in order,
 * sums their activations and filters the last 16 sums into one output sample. The layer rings and
 * the history carry state between calls, so samples must arrive in sequence and an unrelated
 * signal needs a new object.
 */
#pragma once

// A plain scalar rendering of the neural amp model's inference, straight from the
// image's file order with modulo ring indexing and no regrouping. Header-only so the
// benchmarks can time it beside the engine's kernels. No validation: give it valid images.

#include <cstdint>
#include <cstring>
#include <vector>

class NeuralReference
{
public:
    explicit NeuralReference (const std::vector<uint8_t>& image)
    {
        auto u32 = [&] (std::size_t at)
        { return uint32_t (image[at]) | uint32_t (image[at + 1]) << 8 | uint32_t (image[at + 2]) << 16 | uint32_t (image[at + 3]) << 24; };
        const uint32_t layerCount = u32 (16);
        // Weights begin after the 64-byte header and 8 bytes per layer, so 23 layers put the first
        // float at byte 248.
        std::size_t at = 64 + 8 * std::size_t (layerCount);
        auto next = [&]
        {
            const uint32_t bits = u32 (at);
            at += 4;
            float f;
            std::memcpy (&f, &bits, 4);
            return f;
        };
        // Moves the shared cursor, so the order of the calls below has to be the file's order.
        auto take = [&] (std::size_t n)
        {
            std::vector<float> v (n);
            for (auto& x : v)
                x = next();
            return v;
        };

        inputProjection = take (8);
        for (uint32_t l = 0; l < layerCount; ++l)
        {
            Layer layer;
            layer.dilation = int (u32 (64 + 8 * l));
            layer.kernel = int (u32 (68 + 8 * l));
            layer.conv = take (64 * std::size_t (layer.kernel));
            layer.bias = take (8);
            layer.input = take (8);
            layer.mix = take (64);
            layer.mixBias = take (8);
            // Just enough frames to reach the oldest tap: dilation 3 and kernel 6 span 3 * 5 + 1 =
            // 16.
            layer.length = layer.dilation * (layer.kernel - 1) + 1;
            layer.ring.assign (std::size_t (layer.length) * 8, 0.0f);
            layers.push_back (std::move (layer));
        }
        head = take (128);
        outputBias = next();
        outputGain = next();
    }

    float process (float x)
    {
        float h[8], s[8] = {};
        for (int c = 0; c < 8; ++c)
            h[c] = inputProjection[std::size_t (c)] * x;

        for (auto& L : layers)
        {
            for (int c = 0; c < 8; ++c)
                L.ring[std::size_t (L.write * 8 + c)] = h[c];
            float a[8];
            for (int c = 0; c < 8; ++c)
            {
                float z = L.bias[std::size_t (c)] + L.input[std::size_t (c)] * x;
                for (int k = 0; k < L.kernel; ++k)
                {
                    // The last tap reads the frame just written and tap 0 the oldest. C++
                    // remainders keep the sign, hence the correction: with length 16, kernel 6,
                    // dilation 3 and write 0, tap 0 gives -15, which becomes frame 1.
                    int frame = (L.write - (L.kernel - 1 - k) * L.dilation) % L.length;
                    if (frame < 0)
                        frame += L.length;
                    for (int i = 0; i < 8; ++i)
                        z += L.conv[std::size_t ((c * 8 + i) * L.kernel + k)] * L.ring[std::size_t (frame * 8 + i)];
                }
                a[c] = z >= 0.0f ? z : 0.01f * z;
                // The sum takes the activation before the mix matrix; the mixed result goes into h
                // for the next layer.
                s[c] += a[c];
            }
            for (int c = 0; c < 8; ++c)
            {
                float m = L.mixBias[std::size_t (c)];
                for (int i = 0; i < 8; ++i)
                    m += L.mix[std::size_t (c * 8 + i)] * a[i];
                h[c] = h[c] + m;
            }
            L.write = (L.write + 1) % L.length;
        }

        for (int c = 0; c < 8; ++c)
            history[headIndex][c] = s[c];
        float y = outputBias;
        // Tap 0 meets the oldest of the 16 sums and tap 15 the one just stored, so headIndex may
        // advance only afterwards.
        for (int t = 0; t < 16; ++t)
            for (int c = 0; c < 8; ++c)
                y += head[std::size_t (c * 16 + t)] * history[(headIndex + 1 + t) % 16][c];
        headIndex = (headIndex + 1) % 16;
        return y * outputGain;
    }

private:
    struct Layer
    {
        int dilation = 1, kernel = 1, length = 1, write = 0;
        std::vector<float> conv, bias, input, mix, mixBias, ring;
    };

    std::vector<float> inputProjection, head;
    std::vector<Layer> layers;
    float outputBias = 0.0f, outputGain = 1.0f;
    float history[16][8] = {};
    int headIndex = 0;
};
