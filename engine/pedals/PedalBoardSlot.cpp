/*
 * Runs one pedal on a stereo working copy and fades the result into the untouched dry buffer. Each
 * block first handles a type change, then updates the smoother targets, and only then decides
 * whether there is audio work to do. The octave and neural types process the working copy as a
 * whole, while filters, compression, level and the fade follow in segments in mixIn.
 */
#include "engine/pedals/PedalBoardSlot.h"

#include <algorithm>
#include <cmath>

PedalBoardSlot::PedalBoardSlot() : bank (true) {}

void PedalBoardSlot::prepare (double sampleRate, int blockSize)
{
    bank.prepare (sampleRate, blockSize);
    work.setSize (2, blockSize);
    octave.prepare (sampleRate, blockSize);
    const int ramp = (int) std::floor (0.02 * sampleRate);
    voice.prepare (sampleRate, blockSize, ramp);
    for (auto* s : { &mix, &inputGain, &level })
    {
        s->reset (ramp);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
    // No listed type is -1, so the next process call sees a type change and clears the slot's
    // state.
    typeSeen = -1;
    resetPending = true;
}

void PedalBoardSlot::reset() noexcept
{
    bank.reset();
    voice.reset();
    octave.reset();
}

void PedalBoardSlot::process (juce::AudioBuffer<float>& buffer, const BoardSlotSettings& s, int toneIndex) noexcept
{
    if (s.type != typeSeen)
    {
        reset();
        typeSeen = s.type;
        resetPending = true;
    }

    const float mixTarget = s.on && s.type > pedalType::empty ? 1.0f : 0.0f;
    // Drive sets the gain into the neural model: 0 to 1 spans -6 to +6 dB, with 0.5 at unity.
    const float inputTarget = pedalGain ((s.drive - 0.5f) * 12.0f);
    const float levelTarget = pedalGain (pedalLevelDb (s.type, s.drive, s.level));
    if (resetPending)
    {
        mix.setCurrentAndTargetValue (mixTarget);
        inputGain.setCurrentAndTargetValue (inputTarget);
        level.setCurrentAndTargetValue (levelTarget);
    }
    else
    {
        mix.setTargetValue (mixTarget);
        inputGain.setTargetValue (inputTarget);
        level.setTargetValue (levelTarget);
    }
    voice.setTargets ({ s.tone, s.tight, s.compression, s.attack, s.position }, resetPending);
    resetPending = false;

    // Both tests are needed. A slot just switched on still has a mix of 0 but is ramping, and one
    // just switched off must run until its fade ends.
    if (s.type == pedalType::empty || (mix.getCurrentValue() == 0.0f && ! mix.isSmoothing()))
        return;

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0 || numSamples == 0 || numSamples > work.getNumSamples()) // empty, or not prepared for it
        return;

    // A mono buffer fills both work channels from channel 0, so the code below can count on two.
    for (int c = 0; c < 2; ++c)
        work.copyFrom (c, 0, buffer, std::min (c, numChannels - 1), 0, numSamples);
    juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, numSamples); // a view, no allocation

    // The octave pedal reuses the knobs: drive is the up level, tone the down level and level the
    // dry level. Its output gain is therefore fixed at 0 dB.
    if (s.type == pedalType::orbitOctave)
        octave.process (block, s.drive, s.tone, s.level);
    else if (pedalType::runsNeuralModel (s.type))
    {
        float* left = block.getWritePointer (0);
        float* right = block.getWritePointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            const float g = inputGain.getNextValue();
            left[i] *= g;
            right[i] *= g;
        }
        bank.processSingle (s.type, block, 1.0f, 1.0f, toneIndex);
    }

    // The block shares its storage with work, so mixIn reads the processed samples from there.
    dispatchPedalType (s.type, [&] (auto type) { mixIn<decltype (type)::value> (buffer, numChannels, numSamples); });
}

// Cross-fades the shaped work signal at its level into the dry buffer: y + (g x - y) m.
template <int Type>
void PedalBoardSlot::mixIn (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    float mixes[PedalVoice::redesignInterval], gains[PedalVoice::redesignInterval];
    for (int start = 0; start < numSamples; start += PedalVoice::redesignInterval)
    {
        const int n = std::min (PedalVoice::redesignInterval, numSamples - start);
        for (int j = 0; j < n; ++j)
        {
            // Stepping both ramps here, once per sample, keeps the channels on the same fade and
            // level.
            mixes[j] = mix.getNextValue();
            gains[j] = level.getNextValue();
        }
        voice.beginSegment<Type> (n);

        // With y = 0.2, x = 0.5 unchanged by shape, gain 2 and mix 0.25, the result is 0.2 + (1.0
        // - 0.2) * 0.25 = 0.4. A mix of 0 leaves y as it was.
        for (int c = 0; c < numChannels; ++c)
        {
            float* y = buffer.getWritePointer (c, start);
            const float* x = work.getReadPointer (c, start);
            for (int j = 0; j < n; ++j)
                y[j] += (gains[j] * voice.shape<Type> (c, x[j]) - y[j]) * mixes[j];
        }
    }
}
