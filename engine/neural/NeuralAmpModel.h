#pragma once

#include "engine/neural/AlignedAllocator.h"
#include "engine/neural/ModelLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One trained amp or pedal model loaded from an NVMD model image: a stack of
// eight-channel dilated causal convolutions with a skip sum and a sixteen-tap
// output head, in single precision.
//
// Each instance belongs to one thread at a time; it is neither copied nor shared.
class NeuralAmpModel
{
public:
    static constexpr int channels = 8;
    static constexpr int headTaps = 16;

    // Samples the network runs layer by layer at a time: a layer's weights stay in the
    // first-level cache, and the samples of a chunk, which do not depend on each other within
    // a layer, fill the vector lanes. A whole number of every kernel's vectors.
    static constexpr int chunkLength = 128;
    // Per channel: the skip sums of the previous headTaps - 1 samples, then those of a chunk.
    static constexpr int skipStride = headTaps + chunkLength;

    NeuralAmpModel() noexcept;
    NeuralAmpModel (const NeuralAmpModel&) = delete;
    NeuralAmpModel& operator= (const NeuralAmpModel&) = delete;

    // Validates and loads an image; data stays owned by the caller. On failure the
    // model is invalid and error (when given) receives the reason.
    bool load (const void* data, std::size_t size, std::string* error = nullptr);

    // Resets and warms the model on silence so that the first real output carries
    // no start-up transient. Allocates: call while the stream is stopped.
    void prime (int blockSize);

    // Clears the layer rings, the write indices and the skip history; coefficients stay.
    void reset() noexcept;

    // Puts the model back into the state priming left it in, its steady answer to silence,
    // without running it: a model restarted from cleared rings rings out a transient of its
    // own. Clears like reset() when the model was never primed. Does not allocate.
    void returnToSilence() noexcept;

    // Takes over the running state (rings, write indices, skip history) of another instance
    // of the same model, so both continue alike. Does not allocate.
    void copyStateFrom (const NeuralAmpModel& other) noexcept;

    // input and output may be the same array. Does nothing on an invalid model,
    // a missing array or count <= 0.
    void process (const float* input, float* output, int count) noexcept;

    // Reads the part [from, to) (fractions of the whole) of the memory a run uses: weights,
    // layer rings and skip history, one read per cache line. Changes nothing; a model about
    // to be switched to then does not start from a cold cache. The sum only keeps the reads.
    float touchMemory (float from, float to) const noexcept;

    bool isValid() const noexcept { return valid; }
    int getSampleRate() const noexcept { return sampleRate; }
    const std::vector<ModelLayer>& getLayers() const noexcept { return layers; }

    // Samples of silence one priming pass feeds: the head taps plus every layer's reach.
    int64_t warmUpLength() const noexcept;

    // The same network at three vector widths: the portable kernel (SSE2 on x86-64, NEON on
    // arm64), AVX2 with fused multiply-adds, and AVX-512. Results agree up to float rounding.
    // Every model starts on the widest kernel this processor has.
    enum class Kernel { portable, avx2, avx512 };
    static bool isKernelAvailable (Kernel kernel) noexcept;
    static Kernel fastestKernel() noexcept;
    // An unavailable kernel selects the portable one.
    void setKernel (Kernel k) noexcept { kernel = isKernelAvailable (k) ? k : Kernel::portable; }
    Kernel getKernel() const noexcept { return kernel; }

private:
    struct InferenceView;
    InferenceView inferenceView() noexcept;
    void processPortable (const float* input, float* output, int count) noexcept;
    void processAvx2 (const float* input, float* output, int count) noexcept;
    void processAvx512 (const float* input, float* output, int count) noexcept;

    alignas (64) float inputWeights[channels * weightCopies] {};
    std::vector<ModelLayer> layers;
    AlignedFloats headWeights; // 128, tap-major, each weightCopies times
    float outputBias = 0.0f;
    float outputGain = 1.0f;
    int32_t sampleRate = 48000;
    bool valid = false;

    AlignedFloats skipSums;   // channels x skipStride
    // On silence every ring channel and skip channel holds one value: per layer its eight,
    // then the skip sums' eight. Empty until primed.
    std::vector<float> silentState;
    AlignedFloats chunkInput; // chunkLength: a chunk's input, zero past its end

    Kernel kernel = Kernel::portable;
};
