// Inference of NeuralAmpModel. The network runs layer by layer over a chunk of samples with
// one sample per vector lane: every multiply-add takes a vector of consecutive samples of one
// channel and one broadcast weight, so no lane ever needs another lane's value and one source
// serves every vector width. It is compiled for the baseline instruction set (SSE2 on x86-64,
// NEON on arm64), for AVX2 with FMA and for AVX-512; the processor's features choose.
#include "engine/neural/NeuralAmpModel.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Every helper below is inlined into one of the entry points, so vector arguments never
// cross a call boundary whose ABI would depend on the target.
#pragma GCC diagnostic ignored "-Wpsabi"

#if defined(__x86_64__) || defined(__i386__)
#define VEV_NEURAL_X86 1
#else
#define VEV_NEURAL_X86 0
#endif

// What the kernels read and advance, gathered once per call.
struct NeuralAmpModel::InferenceView
{
    const float* inputWeights;
    ModelLayer* layers;
    int layerCount;
    const float* headWeights;
    float outputBias;
    float outputGain;
    float* skipSums;
    float* chunkInput;
};

NeuralAmpModel::InferenceView NeuralAmpModel::inferenceView() noexcept
{
    return { inputWeights, layers.data(), int (layers.size()), headWeights.data(), outputBias, outputGain,
             skipSums.data(), chunkInput.data() };
}

namespace
{
typedef float Float4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));
typedef float Float16 __attribute__ ((vector_size (64)));

#define VEV_INLINE inline __attribute__ ((always_inline))

constexpr int channels = NeuralAmpModel::channels;
constexpr int chunkLength = NeuralAmpModel::chunkLength;
constexpr int skipStride = NeuralAmpModel::skipStride;
constexpr int newestSkip = NeuralAmpModel::headTaps - 1; // where a chunk's first skip sum goes

template <typename V>
constexpr int lanes = int (sizeof (V) / sizeof (float));

template <typename V>
VEV_INLINE V load (const float* p) noexcept
{
    V v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename V>
VEV_INLINE void store (float* p, V v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

#if defined(__clang__)
template <typename V, std::size_t... lane>
VEV_INLINE V broadcastLane0 (Float4 v, std::index_sequence<lane...>) noexcept
{
    return __builtin_shufflevector (v, v, ((void) lane, 0)...);
}
#endif

// Weight number index of a weight array, in every lane. Never from a scalar the compiler can
// see: the straight-line vectoriser would gather neighbouring weights into one vector and
// shuffle each out again. The portable kernel loads the stored copies as its vector; the AVX
// kernels broadcast straight from memory (one load, no shuffle).
template <typename V>
VEV_INLINE V weight (const float* weights, int index) noexcept
{
    // The copies of a weight start on a 16-byte boundary: every weight array does.
    const auto* const p = static_cast<const float*> (__builtin_assume_aligned (weights + index * weightCopies, 16));
    if constexpr (lanes<V> == weightCopies)
        return load<V> (p);
    else
    {
#if defined(__clang__)
        // Clang turns this into the same broadcast load, and checks inline assembly against
        // the template's own (baseline) target.
        const Float4 v = load<Float4> (p);
        return broadcastLane0<V> (v, std::make_index_sequence<std::size_t (lanes<V>)>());
#elif VEV_NEURAL_X86
        V v;
        asm ("vbroadcastss %1, %0" : "=v"(v) : "m"(*p));
        return v;
#else
        static_assert (lanes<V> == weightCopies, "wider vectors broadcast on x86 only");
#endif
    }
}

// Written as a * b + c: inside the FMA entry points the compiler contracts it into one fused
// instruction (the build uses GNU mode, whose default is -ffp-contract=fast).
template <typename V>
VEV_INLINE V madd (V a, V b, V c) noexcept
{
    return a * b + c;
}

template <typename V>
VEV_INLINE V leakyRectify (V z) noexcept
{
    return z < V {} ? z * 0.01f : z;
}

// A run of count frames was just written at the layer's write index: the ring's copy of its
// first chunk, behind its end, takes the frames written at either place.
VEV_INLINE void mirrorWrittenFrames (ModelLayer& layer, int count) noexcept
{
    const int frames = layer.ringFrames;
    const int from = layer.writeIndex, to = layer.writeIndex + count;
    for (int c = 0; c < channels; ++c)
    {
        float* const ring = layer.ring.data() + std::size_t (c) * std::size_t (layer.ringStride);
        if (to > frames)
            std::memcpy (ring, ring + frames, sizeof (float) * std::size_t (to - frames));
        if (from < chunkLength)
            std::memcpy (ring + frames + from, ring + from, sizeof (float) * std::size_t (std::min (to, chunkLength) - from));
    }
}

// One layer over the count samples of a chunk (a whole number of vectors), whose frames are
// in the layer's ring from its write index on. Adds the rectified outputs to the skip sums
// and, when there is a next layer, writes its input frames into its ring. Eight accumulators
// of one vector each keep both multiply-add units busy through their latency.
template <typename V>
VEV_INLINE void runLayer (ModelLayer& layer, ModelLayer* next, const float* xs, float* skips, int count) noexcept
{
    const float* const ring = layer.ring.data();
    const std::ptrdiff_t stride = layer.ringStride;
    const int write = layer.writeIndex;
    const int taps = layer.kernelSize;
    const int dilation = layer.dilation;
    const int frames = layer.ringFrames;
    const float* const conv = layer.convWeights.data();
    const float* const bias = layer.bias.data();
    const float* const inputWeights = layer.inputWeights.data();
    const float* const mix = layer.mixWeights.data();
    const float* const mixBias = layer.mixBias.data();

    for (int j = 0; j < count; j += lanes<V>)
    {
        V z[channels];
        const V x = load<V> (xs + j);
#pragma GCC unroll 8
        for (int c = 0; c < channels; ++c)
            z[c] = madd (x, weight<V> (inputWeights, c), weight<V> (bias, c));

        for (int k = 0; k < taps; ++k)
        {
            // Tap k reaches (taps - 1 - k) dilations back; the newest tap is the frame itself.
            int start = write - (taps - 1 - k) * dilation;
            start += start < 0 ? frames : 0;
            const float* const frame = ring + start + j;
            const float* const weights = conv + 64 * weightCopies * k;
#pragma GCC unroll 8
            for (int i = 0; i < channels; ++i)
            {
                const V h = load<V> (frame + i * stride);
#pragma GCC unroll 8
                for (int c = 0; c < channels; ++c)
                    z[c] = madd (h, weight<V> (weights, 8 * c + i), z[c]);
            }
        }

        V a[channels];
#pragma GCC unroll 8
        for (int c = 0; c < channels; ++c)
        {
            a[c] = leakyRectify (z[c]);
            float* const skip = skips + c * skipStride + newestSkip + j;
            store (skip, load<V> (skip) + a[c]);
        }
        if (next == nullptr)
            continue;

        // The residual stream: this layer's input plus the mix of its outputs.
        float* const into = next->ring.data() + next->writeIndex + j;
        const std::ptrdiff_t intoStride = next->ringStride;
        const float* const from = ring + write + j;
#pragma GCC unroll 8
        for (int c = 0; c < channels; ++c)
        {
            V m = load<V> (from + c * stride) + weight<V> (mixBias, c);
#pragma GCC unroll 8
            for (int i = 0; i < channels; ++i)
                m = madd (a[i], weight<V> (mix, 8 * c + i), m);
            store (into + c * intoStride, m);
        }
    }
}

template <typename V, typename View>
VEV_INLINE void runNetwork (const View& net, const float* input, float* output, int count) noexcept
{
    constexpr int step = lanes<V>;
    static_assert (chunkLength % step == 0, "a chunk is a whole number of vectors");
    float* const xs = net.chunkInput;
    float* const skips = net.skipSums;

    for (int start = 0; start < count; start += chunkLength)
    {
        const int n = std::min (count - start, chunkLength);
        const int padded = (n + step - 1) / step * step;

        // The whole chunk is read before any of it is written: input and output may alias.
        // Past its end the chunk computes on silence; those results are never used, and the
        // frames they leave in the rings are overwritten by the next chunk before they are read.
        std::copy_n (input + start, n, xs);
        std::fill (xs + n, xs + padded, 0.0f);

        ModelLayer& first = net.layers[0];
        for (int c = 0; c < channels; ++c)
        {
            float* const into = first.ring.data() + std::size_t (c) * std::size_t (first.ringStride) + first.writeIndex;
            for (int j = 0; j < padded; j += lanes<V>)
                store (into + j, load<V> (xs + j) * weight<V> (net.inputWeights, c));
            std::fill (skips + c * skipStride + newestSkip, skips + c * skipStride + newestSkip + padded, 0.0f);
        }
        mirrorWrittenFrames (first, padded);

        for (int l = 0; l < net.layerCount; ++l)
        {
            ModelLayer* const next = l + 1 < net.layerCount ? &net.layers[l + 1] : nullptr;
            runLayer<V> (net.layers[l], next, xs, skips, padded);
            if (next != nullptr)
                mirrorWrittenFrames (*next, padded);
        }

        // The head: sixteen taps of the skip sums, oldest first.
        for (int j = 0; j < n; j += lanes<V>)
        {
            V y[4] = { V {} + net.outputBias, V {}, V {}, V {} };
            for (int t = 0; t < NeuralAmpModel::headTaps; ++t)
#pragma GCC unroll 8
                for (int c = 0; c < channels; ++c)
                    y[c & 3] = madd (load<V> (skips + c * skipStride + j + t), weight<V> (net.headWeights, 8 * t + c), y[c & 3]);
            alignas (64) float out[lanes<V>];
            store (out, ((y[0] + y[1]) + (y[2] + y[3])) * net.outputGain);
            std::copy_n (out, std::min (lanes<V>, n - j), output + start + j);
        }

        for (int c = 0; c < channels; ++c)
            std::memmove (skips + c * skipStride, skips + c * skipStride + n, sizeof (float) * newestSkip);
        for (int l = 0; l < net.layerCount; ++l)
        {
            ModelLayer& layer = net.layers[l];
            layer.writeIndex += n;
            layer.writeIndex -= layer.writeIndex >= layer.ringFrames ? layer.ringFrames : 0;
        }
    }
}
} // namespace

void NeuralAmpModel::processPortable (const float* input, float* output, int count) noexcept
{
    runNetwork<Float4> (inferenceView(), input, output, count);
}

#if VEV_NEURAL_X86
__attribute__ ((target ("avx2,fma"))) void NeuralAmpModel::processAvx2 (const float* input, float* output, int count) noexcept
{
    runNetwork<Float8> (inferenceView(), input, output, count);
}

__attribute__ ((target ("avx512f,avx2,fma"))) void NeuralAmpModel::processAvx512 (const float* input, float* output, int count) noexcept
{
    runNetwork<Float16> (inferenceView(), input, output, count);
}

bool NeuralAmpModel::isKernelAvailable (Kernel k) noexcept
{
    __builtin_cpu_init();
    switch (k)
    {
        case Kernel::avx512: return __builtin_cpu_supports ("avx512f");
        case Kernel::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Kernel::portable: return true;
    }
    return false;
}
#else
void NeuralAmpModel::processAvx2 (const float* input, float* output, int count) noexcept
{
    processPortable (input, output, count);
}

void NeuralAmpModel::processAvx512 (const float* input, float* output, int count) noexcept
{
    processPortable (input, output, count);
}

bool NeuralAmpModel::isKernelAvailable (Kernel k) noexcept { return k == Kernel::portable; }
#endif

NeuralAmpModel::Kernel NeuralAmpModel::fastestKernel() noexcept
{
    for (Kernel k : { Kernel::avx512, Kernel::avx2 })
        if (isKernelAvailable (k))
            return k;
    return Kernel::portable;
}
