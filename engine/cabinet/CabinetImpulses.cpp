#include "engine/cabinet/CabinetImpulses.h"

namespace hsAudio
{
const CabinetImpulseSources& embeddedCabinetImpulses()
{
    // The resource library is not part of the build yet: no data reads as an unreadable
    // file, so the grid stays empty and the convolutions play without a response.
    static const CabinetImpulseSources sources {};
    return sources;
}
} // namespace hsAudio
