/*
 * Runs one pedal on the rig buffer in place, choosing its path anew for each block. Off or empty
 * leaves the audio untouched, the octave type goes wholly to its shifter, and the rest share one
 * loop that shapes a sample and then scales it. prepare must come first, as it sets the ramp
 * lengths.
 */
#include "engine/pedals/LegacyPedal.h"

#include <algorithm>
#include <cmath>

void LegacyPedal::prepare (double sampleRate, int blockSize)
{
    octave.prepare (sampleRate, blockSize);
    const int ramp = (int) std::floor (0.04 * sampleRate);
    voice.prepare (sampleRate, blockSize, ramp);
    level.reset (ramp);
    level.setCurrentAndTargetValue (1.0f);
}

void LegacyPedal::process (juce::AudioBuffer<float>& buffer, const RigSettings& s) noexcept
{
    juce::ScopedNoDenormals noDenormals; // decaying envelopes and filter states must not go subnormal
    if (! s.pedalOn || s.pedal == pedalType::empty)
    {
        // Dropping the envelope here means a compressor switched back on starts without gain
        // reduction left from earlier playing.
        voice.resetCompressor();
        return;
    }
    if (s.pedal == pedalType::orbitOctave)
    {
        octave.process (buffer, s.pedalDrive, s.pedalTone, s.pedalLevel);
        return;
    }

    // A level knob at 0.75 on a type with a level knob gives (0.75 - 0.5) * 24 = 6 dB, a gain of
    // about 2.
    level.setTargetValue (pedalGain (pedalLevelDb (s.pedal, s.pedalDrive, s.pedalLevel)));
    // The legacy slot has no position of its own; its wah lives in the chain.
    voice.setTargets ({ s.pedalTone, s.boostTight, s.compressAmount, s.compressAttack, 0.5f }, false);

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    // The wah type shapes nothing here: treat it as plain level.
    const int shapingType = s.pedal == pedalType::sweepWah ? pedalType::goldGrit : s.pedal;
    dispatchPedalType (shapingType, [&] (auto type) { applyLevel<decltype (type)::value> (buffer, numChannels, numSamples); });
}

template <int Type>
void LegacyPedal::applyLevel (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    float gains[PedalVoice::redesignInterval];
    for (int start = 0; start < numSamples; start += PedalVoice::redesignInterval)
    {
        const int n = std::min (PedalVoice::redesignInterval, numSamples - start);
        // Gains are drawn once per sample before the channel loop; drawing them inside it would
        // step the ramp twice per stereo sample and give the channels different levels.
        for (int j = 0; j < n; ++j)
            gains[j] = level.getNextValue();
        voice.beginSegment<Type> (n);

        for (int c = 0; c < numChannels; ++c)
        {
            float* y = buffer.getWritePointer (c, start);
            for (int j = 0; j < n; ++j)
                y[j] = gains[j] * voice.shape<Type> (c, y[j]);
        }
    }
}
