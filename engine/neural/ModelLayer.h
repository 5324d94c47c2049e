#pragma once

#include "engine/neural/AlignedAllocator.h"

#include <cstdint>

// One dilated causal convolution layer of a neural amp model, with its input ring.
struct ModelLayer
{
    int32_t dilation = 1;
    int32_t kernelSize = 1;
    int32_t writeIndex = 0;
    int32_t ringLength = 1; // dilation * (kernelSize - 1) + 1

    AlignedFloats convWeights;  // kernelSize x 64, tap-major so one tap's 8 x 8 matrix is contiguous
    AlignedFloats bias;         // 8
    AlignedFloats inputWeights; // 8: weight of the raw model input per output channel
    AlignedFloats mixWeights;   // 64, output channel major
    AlignedFloats mixBias;      // 8
    AlignedFloats ring;         // ringLength frames of 8 channels
};
