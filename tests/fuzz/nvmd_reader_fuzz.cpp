// libFuzzer target for the NVMD model-image reader.
//
// The first input byte steers the run: with bit 0 set, the header checksum is recomputed
// over the body before loading, so mutations reach the checks behind the checksum
// (shapes, weight count, coefficients, regrouping) instead of stopping at it.
#include "engine/neural/Crc32.h"
#include "engine/neural/NeuralAmpModel.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    std::vector<uint8_t> image (data + 1, data + size);

    if ((control & 1) != 0 && image.size() >= 64)
    {
        const uint32_t crc = crc32Ieee (image.data() + 64, image.size() - 64);
        for (int i = 0; i < 4; ++i)
            image[28 + size_t (i)] = uint8_t (crc >> (8 * i));
    }

    NeuralAmpModel model;
    std::string error;
    const bool ok = model.load (image.empty() ? nullptr : image.data(), image.size(), &error);
    if (ok != error.empty())
        __builtin_trap(); // a failure always has a reason, a success none

    if (ok)
    {
        // Run a few samples through every ring; prime only when the warm-up is short.
        if (model.warmUpLength() < 20000)
            model.prime (int (control >> 1) + 1);
        float block[64];
        for (int i = 0; i < 64; ++i)
            block[i] = float (i % 9) * 0.25f - 1.0f;
        model.process (block, block, 64);
        model.setKernel (NeuralAmpModel::Kernel::portable);
        model.process (block, block, 64);
        model.reset();
    }
    return 0;
}
