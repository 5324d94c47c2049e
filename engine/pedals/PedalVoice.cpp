/*
 * Holds the set-up of the pedal filters and compressor and turns knob values into their settings.
 * setTargets only moves the smoothers; the design methods run later, when beginSegment passes them
 * the smoothed values. Both channels get the same design but keep separate filter states.
 */
#include "engine/pedals/PedalVoice.h"

#include <cmath>

void PedalVoice::prepare (double newSampleRate, int blockSize, int rampSamples)
{
    sampleRate = newSampleRate;
    compressor.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    compressor.reset();
    // At 4:1, a steady level 8 dB over the threshold comes out 2 dB over.
    compressor.setRatio (4.0f);
    compressor.setRelease (120.0f);

    for (auto* s : { &tone, &tightness, &compression, &attack, &position })
        s->reset (rampSamples);
    setTargets ({ 0.5f, 0.5f, 0.5f, 10.0f, 0.5f }, true);

    for (auto& channel : tilt)
        for (auto& section : channel)
            section = {};
    for (int c = 0; c < 2; ++c)
        tight[c] = wah[c] = {};
}

void PedalVoice::reset() noexcept
{
    // Only the states are cleared, and the smoothers keep their values and any ramp under way.
    for (auto& channel : tilt)
        for (auto& section : channel)
            section.clearState();
    for (int c = 0; c < 2; ++c)
    {
        tight[c].clearState();
        wah[c].clearState();
    }
    compressor.reset();
}

void PedalVoice::setTargets (const Controls& c, bool snap) noexcept
{
    if (snap)
    {
        tone.setCurrentAndTargetValue (c.tone);
        tightness.setCurrentAndTargetValue (c.tight);
        compression.setCurrentAndTargetValue (c.compression);
        attack.setCurrentAndTargetValue (c.attack);
        position.setCurrentAndTargetValue (c.position);
        return;
    }
    tone.setTargetValue (c.tone);
    tightness.setTargetValue (c.tight);
    compression.setTargetValue (c.compression);
    attack.setTargetValue (c.attack);
    position.setTargetValue (c.position);
}

void PedalVoice::designTilt (float t) noexcept
{
    // A tone of 0.75 gives 3 dB: a 3 dB cut at 500 Hz and a 3 dB boost at 3200 Hz. At 0.5 both
    // gains are 0 dB.
    const double tiltDb = (t - 0.5) * 12.0;
    for (auto& channel : tilt)
    {
        makePeakBiquad (channel[0], sampleRate, 500.0, 0.7, -tiltDb);
        makePeakBiquad (channel[1], sampleRate, 3200.0, 0.7, tiltDb);
    }
}

void PedalVoice::designTight (float h) noexcept
{
    // The knob's 0 to 1 moves the corner from 30 to 180 Hz.
    for (auto& section : tight)
        makeHighPassBiquad (section, sampleRate, h * 150.0 + 30.0, 0.707);
}

void PedalVoice::designWah (float p) noexcept
{
    // The exponential sweep makes equal knob steps equal pitch intervals, so 0.5 lands near 877
    // Hz, the geometric middle.
    const double frequency = 350.0 * std::pow (6.285714285714286, (double) p); // 350 Hz .. 2.2 kHz
    for (auto& section : wah)
        makePeakBiquad (section, sampleRate, frequency, 1.35, 17.0);
}

void PedalVoice::designCompressor (float c, float attackMs) noexcept
{
    // More compression lowers the threshold, from -6 dB at 0 through -21 dB at 0.5 to -36 dB at 1.
    compressor.setThreshold (-6.0f - 30.0f * c);
    compressor.setAttack (attackMs);
}
