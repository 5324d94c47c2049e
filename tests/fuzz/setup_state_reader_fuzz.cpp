// libFuzzer target for the setup guide's state reader: any bytes in "setup.json" give a
// version within the clamped range, without overflowing, crashing or hanging.
#include "editor/cards/SetupState.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const int version = setupState::readGuideVersion (data, size);
    if (version < -1000000000 || version > 1000000000)
        std::abort();
    return 0;
}
