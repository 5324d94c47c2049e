/*
 * Prepares every amp variant and sends each tone setting to all of them, so changing amps needs no
 * redesign.
 */
#include "engine/amp/ValvePreampBank.h"

void ValvePreampBank::prepare (double sampleRate) noexcept
{
    for (int k = 0; k < numValveAmpTypes; ++k)
        variants[(size_t) k].prepare (sampleRate, k);
}

void ValvePreampBank::setToneControls (float bass, float middle, float treble, float presence, float resonance) noexcept
{
    for (auto& v : variants)
        v.setToneControls (bass, middle, treble, presence, resonance);
}
