/*
 * Builds a table of pointers and sizes into the embedded WAV resources once, on the first call,
 * and hands out that same unchanging table by reference afterwards.
 */
#include "engine/cabinet/CabinetImpulses.h"

#include "VevudururResources.h"

namespace hsAudio
{
const CabinetImpulseSources& embeddedCabinetImpulses()
{
    namespace res = VevudururResources;
    static const CabinetImpulseSources sources { {
        { res::Greenback606_wav, res::Greenback606_wavSize },
        { res::Greenback57_wav, res::Greenback57_wavSize },
        { res::Vintage3057_wav, res::Vintage3057_wavSize },
        { res::MesaV30SM57_wav, res::MesaV30SM57_wavSize },
        { res::EVM12L4x12Blend_wav, res::EVM12L4x12Blend_wavSize },
    } };
    return sources;
}
} // namespace hsAudio
