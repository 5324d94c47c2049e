/*
 * Builds the wet signal in its own buffer, by way of the pre-delay line, the reverb and the tone
 * section, and adds it to the dry input at the end. All of this runs even at a mix of 0, so the
 * tail stays current when the knob comes up.
 */
#include "engine/effects/PreDelayedReverb.h"

#include <algorithm>
#include <cmath>

void PreDelayedReverb::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    reverb.setSampleRate (sampleRate);
    if (reverbInput.getNumChannels() != 2 || reverbInput.getNumSamples() != maxBlockSize)
        reverbInput.setSize (2, maxBlockSize);
    // The 210 ms length leaves room above the 200 ms limit: 10088 samples against 9600 at 48 kHz.
    preDelayLine.prepare ((int) (0.21 * sampleRate) + 8);
    prepareEffectSmoother (mix, sampleRate, 0.0f);
    prepareEffectSmoother (preDelay, sampleRate, 0.0f);
    reset();
}

void PreDelayedReverb::reset() noexcept
{
    reverb.reset();
    preDelayLine.clear();
    toneSection.clearState();
    // No settings are at hand here, so the snap is left to the next process() call.
    snapMix = true;
}

double PreDelayedReverb::preDelaySamples (const RigSettings& s, double rate) noexcept
{
    return rate * juce::jlimit (0.0, 200.0, (double) s.reverbPreDelay) * 0.001;
}

juce::Reverb::Parameters PreDelayedReverb::reverbParameters (const RigSettings& s) noexcept
{
    // Room size chosen so the tail's decay follows the decay knob in seconds.
    const double decaySeconds = juce::jlimit (0.7, 8.0, (double) s.reverbDecay);
    juce::Reverb::Parameters p;
    // This inverts juce::Reverb's own mapping, feedback = 0.7 + 0.28 * room size. A decay of 1.5 s
    // asks for a feedback of 0.854, hence a room size of 0.55; 8 s gives about 0.97.
    p.roomSize = (float) juce::jlimit (0.0, 1.0, (std::pow (0.854, 1.5 / decaySeconds) - 0.7) / 0.28);
    p.damping = 0.6f;
    p.wetLevel = 0.45f;
    // The dry signal is added in process(), so the reverb must return the wet part alone.
    p.dryLevel = 0.0f;
    // Zero width makes both wet channels identical for mono output.
    p.width = s.mode != 0 ? 1.0f : 0.0f;
    p.freezeMode = 0.0f;
    return p;
}

void PreDelayedReverb::process (float* left, float* right, int numSamples, const RigSettings& settings) noexcept
{
    // Switched off or negative means no wet signal, and higher settings stop at 0.8.
    const float mixTarget = settings.reverbOn && settings.reverb >= 0.0f ? std::min (settings.reverb, 0.8f) : 0.0f;
    if (snapMix)
    {
        mix.setCurrentAndTargetValue (mixTarget);
        snapMix = false;
    }
    else
    {
        mix.setTargetValue (mixTarget);
    }
    preDelay.setTargetValue ((float) preDelaySamples (settings, sampleRate));

    BiquadCoefficients tone;
    // Tone 0 to 1 maps to -6 to +6 dB around 4 kHz, so 0.75 gives +3 dB and 0.5 is flat.
    makePeakBiquad (tone, sampleRate, std::min (0.4 * sampleRate, 4000.0), 0.55,
                    (juce::jlimit (0.0f, 1.0f, settings.reverbTone) - 0.5f) * 12.0f);
    toneSection.setCoefficients (tone);

    // This buffer holds maxBlockSize samples, so numSamples must not exceed that.
    float* wetLeft = reverbInput.getWritePointer (0);
    float* wetRight = reverbInput.getWritePointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        const double d = preDelay.getNextValue();
        // Written before it is read, so a pre-delay of 0 returns the current sample.
        preDelayLine.write (0, left[i]);
        preDelayLine.write (1, right[i]);
        wetLeft[i] = preDelayLine.read (0, d);
        wetRight[i] = preDelayLine.read (1, d);
        preDelayLine.advance();
    }

    reverb.setParameters (reverbParameters (settings));
    reverb.processStereo (wetLeft, wetRight, numSamples);

    processStereoCascade (&toneSection, 1, wetLeft, wetRight, 0, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float m = mix.getNextValue();
        left[i] = 2.0f * left[i] + m * wetLeft[i];
        right[i] = 2.0f * right[i] + m * wetRight[i];
    }
}
