#pragma once

#include "engine/neural/AlignedAllocator.h"

#include <cstdint>

// Every weight is stored this many times in a row: the portable kernel multiplies by a
// four-lane vector of it straight from memory, and the AVX kernels broadcast the first copy.
constexpr int weightCopies = 4;

// One dilated causal convolution layer of a neural amp model, with its input ring.
//
// The ring is channel-major: each channel's frames lie in time order, so a run of consecutive
// samples is one contiguous read. It holds ringFrames frames (the reach plus one chunk, so a
// whole chunk can be written before any of it is read) and, behind them, a copy of its first
// chunk of frames: a run that starts anywhere in the ring never has to wrap.
struct ModelLayer
{
    int32_t dilation = 1;
    int32_t kernelSize = 1;
    int32_t writeIndex = 0; // where the next frame goes, in [0, ringFrames)
    int32_t ringLength = 1; // frames the convolution spans: dilation * (kernelSize - 1) + 1
    int32_t ringFrames = 1; // ringLength - 1 + one chunk
    int32_t ringStride = 1; // floats per channel: ringFrames + the copied chunk

    // Each weight weightCopies times:
    AlignedFloats convWeights;  // kernelSize x 64, tap-major, then output channel, then input channel
    AlignedFloats bias;         // 8
    AlignedFloats inputWeights; // 8: weight of the raw model input per output channel
    AlignedFloats mixWeights;   // 64, output channel major
    AlignedFloats mixBias;      // 8
    AlignedFloats ring;         // 8 x ringStride
};
