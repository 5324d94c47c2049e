#pragma once

#include "engine/neural/AlignedAllocator.h"
#include "engine/neural/ModelLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One trained amp or pedal model loaded from an NVMD model image: a stack of
// eight-channel dilated causal convolutions with a skip sum and a sixteen-tap
// output head, run sample by sample in single precision.
//
// Each instance belongs to one thread at a time; it is neither copied nor shared.
class NeuralAmpModel
{
public:
    static constexpr int channels = 8;
    static constexpr int headTaps = 16;

    NeuralAmpModel();
    NeuralAmpModel (const NeuralAmpModel&) = delete;
    NeuralAmpModel& operator= (const NeuralAmpModel&) = delete;

    // Validates and loads an image; data stays owned by the caller. On failure the
    // model is invalid and error (when given) receives the reason.
    bool load (const void* data, std::size_t size, std::string* error = nullptr);

    // Resets and warms the model on silence so that the first real output carries
    // no start-up transient. Allocates: call while the stream is stopped.
    void prime (int blockSize);

    // Clears the layer rings, the write indices and the head history; coefficients stay.
    void reset() noexcept;

    // Takes over the running state (rings, write indices, head history) of another instance
    // of the same model, so both continue alike. Does not allocate.
    void copyStateFrom (const NeuralAmpModel& other) noexcept;

    // input and output may be the same array. Does nothing on an invalid model,
    // a missing array or count <= 0.
    void process (const float* input, float* output, int count) noexcept;

    bool isValid() const noexcept { return valid; }
    int getSampleRate() const noexcept { return sampleRate; }
    const std::vector<ModelLayer>& getLayers() const noexcept { return layers; }

    // Samples of silence one priming pass feeds: the head taps plus every layer's reach.
    int64_t warmUpLength() const noexcept;

    // The eight-wide AVX2/FMA kernel is used when the processor has it; the portable
    // kernel computes the same network (up to float rounding) on any x86-64 or other CPU.
    static bool vectorKernelAvailable() noexcept;
    void setVectorKernelEnabled (bool shouldUse) noexcept { useVectorKernel = shouldUse && vectorKernelAvailable(); }
    bool isVectorKernelEnabled() const noexcept { return useVectorKernel; }

private:
    struct InferenceView;
    InferenceView inferenceView() noexcept;
    void processPortable (const float* input, float* output, int count) noexcept;
    void processVector (const float* input, float* output, int count) noexcept;

    alignas (32) float inputWeights[channels] {};
    std::vector<ModelLayer> layers;
    AlignedFloats headWeights; // 128, tap-major
    float outputBias = 0.0f;
    float outputGain = 1.0f;
    alignas (32) float headHistory[headTaps][channels] {};
    int32_t headIndex = 0;
    int32_t sampleRate = 48000;
    bool valid = false;

    // Scratch for one chunk of samples: the network runs layer by layer over a chunk, so a
    // layer's weights stay in the first-level cache and the samples of a chunk, which do not
    // depend on each other within a layer, overlap in the pipeline.
    static constexpr std::size_t chunkLength = 64;
    AlignedFloats chunkInput;  // chunkLength
    AlignedFloats chunkState;  // chunkLength x 8: the residual stream h
    AlignedFloats chunkSkip;   // chunkLength x 8: the skip sums

    bool useVectorKernel = false;
};
