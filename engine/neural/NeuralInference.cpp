// Per-sample inference of NeuralAmpModel. One network body, written over eight-float
// vectors, is compiled twice: for AVX2 with fused multiply-adds, and for the baseline
// instruction set. The choice is made once per model from the processor's features.
#include "engine/neural/NeuralAmpModel.h"

#include <cstring>

// Every helper below is inlined into one of the two entry points, so the 32-byte vector
// arguments never cross a call boundary whose ABI would depend on the target.
#pragma GCC diagnostic ignored "-Wpsabi"

#if defined(__x86_64__) || defined(__i386__)
#define VEV_NEURAL_X86 1
#else
#define VEV_NEURAL_X86 0
#endif

namespace
{
typedef float Float8 __attribute__ ((vector_size (32)));
typedef int Int8 __attribute__ ((vector_size (32)));

#define VEV_INLINE inline __attribute__ ((always_inline))

VEV_INLINE Float8 load8 (const float* p) noexcept
{
    Float8 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

VEV_INLINE void store8 (float* p, Float8 v) noexcept { std::memcpy (p, &v, sizeof v); }

VEV_INLINE Float8 splat (float x) noexcept { return x - Float8 {}; } // x - 0 keeps the sign of a zero

// The eight lane sums of eight vectors, as one vector: result[j] = sum of v[j].
// Shuffles stay inside 128-bit halves until the last step so each maps to one instruction.
VEV_INLINE Float8 pairSums (Float8 a, Float8 b) noexcept
{
    return __builtin_shufflevector (a, b, 0, 8, 1, 9, 4, 12, 5, 13)
         + __builtin_shufflevector (a, b, 2, 10, 3, 11, 6, 14, 7, 15);
}

VEV_INLINE Float8 quadSums (Float8 ab, Float8 cd) noexcept
{
    return __builtin_shufflevector (ab, cd, 0, 1, 8, 9, 4, 5, 12, 13)
         + __builtin_shufflevector (ab, cd, 2, 3, 10, 11, 6, 7, 14, 15);
}

VEV_INLINE Float8 laneSums (const Float8* v) noexcept
{
    const Float8 lo = quadSums (pairSums (v[0], v[1]), pairSums (v[2], v[3]));
    const Float8 hi = quadSums (pairSums (v[4], v[5]), pairSums (v[6], v[7]));
    return __builtin_shufflevector (lo, hi, 0, 1, 2, 3, 8, 9, 10, 11)
         + __builtin_shufflevector (lo, hi, 4, 5, 6, 7, 12, 13, 14, 15);
}

VEV_INLINE float horizontalSum (Float8 v) noexcept
{
    const Float8 h = v + __builtin_shufflevector (v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    const Float8 q = h + __builtin_shufflevector (h, h, 2, 3, 0, 1, 6, 7, 4, 5);
    return q[0] + q[1];
}

VEV_INLINE Float8 leakyRectify (Float8 z) noexcept
{
    const Int8 negative = z < Float8 {};
    const Float8 scaled = z * splat (0.01f);
    Int8 zi, si;
    std::memcpy (&zi, &z, sizeof z);
    std::memcpy (&si, &scaled, sizeof scaled);
    const Int8 r = (zi & ~negative) | (si & negative);
    Float8 a;
    std::memcpy (&a, &r, sizeof a);
    return a;
}

// Written as a * b + c: inside the AVX2/FMA entry point the compiler contracts it into
// one fused instruction (the build uses GNU mode, whose default is -ffp-contract=fast).
VEV_INLINE Float8 madd (Float8 a, Float8 b, Float8 c) noexcept { return a * b + c; }


// One 8 x 8 matrix (row per output channel) applied to one frame, accumulated into
// eight independent per-row accumulators; the caller folds them with laneSums.
VEV_INLINE void accumulateRows (Float8* rows, const float* matrix, Float8 frame) noexcept
{
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c)
        rows[c] = madd (load8 (matrix + 8 * c), frame, rows[c]);
}

// One layer over a chunk of n samples. hs holds the layer's input h per sample and is
// replaced by the next layer's input; skips accumulate the rectified outputs.
VEV_INLINE void runLayer (ModelLayer& layer, const float* xs, float* hs, float* skips, int n) noexcept
{
    float* const ring = layer.ring.data();
    const int32_t length = layer.ringLength;
    const int32_t dilation = layer.dilation;
    const int taps = layer.kernelSize;
    const float* const conv = layer.convWeights.data();
    const float* const newest = conv + 64 * (taps - 1);
    const float* const mix = layer.mixWeights.data();
    const Float8 inputWeights = load8 (layer.inputWeights.data());
    const Float8 bias = load8 (layer.bias.data());
    const Float8 mixBias = load8 (layer.mixBias.data());
    int32_t write = layer.writeIndex;

    for (int j = 0; j < n; ++j)
    {
        const Float8 h = load8 (hs + 8 * j);
        store8 (ring + 8 * write, h);

        // Tap 0 reads (write - (kernelSize - 1) * dilation) mod length, which is write + 1
        // because the ring is exactly one frame longer than the reach. The newest tap is
        // the frame just stored, taken from the register.
        int32_t read = write + 1 == length ? 0 : write + 1;
        Float8 rows[8] = {};
        const float* weights = conv;
        for (int k = 0; k < taps - 1; ++k, weights += 64)
        {
            accumulateRows (rows, weights, load8 (ring + 8 * read));
            read += dilation;
            read -= read >= length ? length : 0;
        }
        accumulateRows (rows, newest, h);

        const Float8 z = madd (inputWeights, splat (xs[j]), bias) + laneSums (rows);
        const Float8 a = leakyRectify (z);
        store8 (skips + 8 * j, load8 (skips + 8 * j) + a);

        Float8 mixRows[8];
#pragma GCC unroll 8
        for (int c = 0; c < 8; ++c)
            mixRows[c] = load8 (mix + 8 * c) * a;
        store8 (hs + 8 * j, h + (mixBias + laneSums (mixRows)));

        write = write + 1 == length ? 0 : write + 1;
    }
    layer.writeIndex = write;
}

// The network runs layer-major over chunks of samples: within a layer the samples of a
// chunk do not depend on each other (only on the previous layer's outputs and the ring),
// so they overlap in the pipeline, and each layer's weights are fetched once per chunk.
template <typename View>
VEV_INLINE void runNetwork (const View& net, const float* input, float* output, int count) noexcept
{
    const Float8 projection = load8 (net.inputWeights);

    for (int start = 0; start < count; start += net.chunkLength)
    {
        const int n = count - start < net.chunkLength ? count - start : net.chunkLength;
        float* const xs = net.chunkInput;
        float* const hs = net.chunkState;
        float* const skips = net.chunkSkip;

        // The whole chunk is read before any of it is written: input and output may alias.
        for (int j = 0; j < n; ++j)
        {
            xs[j] = input[start + j];
            store8 (hs + 8 * j, projection * splat (xs[j]));
            store8 (skips + 8 * j, Float8 {});
        }

        for (int l = 0; l < net.layerCount; ++l)
            runLayer (net.layers[l], xs, hs, skips, n);

        int32_t& index = net.headIndex;
        for (int j = 0; j < n; ++j)
        {
            store8 (net.headHistory[index], load8 (skips + 8 * j));
            Float8 acc0 {}, acc1 {};
            for (int t = 0; t < NeuralAmpModel::headTaps; t += 2)
            {
                acc0 = madd (load8 (net.headWeights + 8 * t), load8 (net.headHistory[(index + 1 + t) & 15]), acc0);
                acc1 = madd (load8 (net.headWeights + 8 * t + 8), load8 (net.headHistory[(index + 2 + t) & 15]), acc1);
            }
            const float y = net.outputBias + horizontalSum (acc0 + acc1);
            output[start + j] = y * net.outputGain;
            index = (index + 1) & 15;
        }
    }
}
} // namespace

// What the kernels read and advance, gathered once per call.
struct NeuralAmpModel::InferenceView
{
    const float* inputWeights;
    ModelLayer* layers;
    int layerCount;
    const float* headWeights;
    float outputBias;
    float outputGain;
    float (*headHistory)[NeuralAmpModel::channels];
    int32_t& headIndex;
    float* chunkInput;
    float* chunkState;
    float* chunkSkip;
    int chunkLength;
};

NeuralAmpModel::InferenceView NeuralAmpModel::inferenceView() noexcept
{
    return { inputWeights, layers.data(), int (layers.size()), headWeights.data(), outputBias, outputGain, headHistory,
             headIndex, chunkInput.data(), chunkState.data(), chunkSkip.data(), int (chunkLength) };
}

void NeuralAmpModel::processPortable (const float* input, float* output, int count) noexcept
{
    runNetwork (inferenceView(), input, output, count);
}

#if VEV_NEURAL_X86
__attribute__ ((target ("avx2,fma"))) void NeuralAmpModel::processVector (const float* input, float* output, int count) noexcept
{
    runNetwork (inferenceView(), input, output, count);
}

bool NeuralAmpModel::vectorKernelAvailable() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}
#else
void NeuralAmpModel::processVector (const float* input, float* output, int count) noexcept
{
    processPortable (input, output, count);
}

bool NeuralAmpModel::vectorKernelAvailable() noexcept { return false; }
#endif
