// libFuzzer target for the setup guide's state reader: any bytes in "setup.json" give a
// version number without overflowing, crashing or hanging.
#include "editor/cards/SetupState.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const int version = setupState::readGuideVersion (data, size);
    return version == version ? 0 : 1;
}
