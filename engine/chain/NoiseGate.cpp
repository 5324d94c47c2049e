/*
 * Turns each channel's input level into a per-sample gain curve without applying it. process
 * tracks a decaying peak, decides from it whether the gate is open, smooths that decision into an
 * envelope and stores the envelope in gainBuffer, while cleaning and optionally high-passing the
 * audio itself. applyGain later multiplies a buffer by the stored curve. prepare must run first,
 * because it sizes the curve, and both other methods work on no more samples than it holds.
 */
#include "engine/chain/NoiseGate.h"

#include "engine/chain/StageConventions.h"

#include <cmath>

void NoiseGate::prepare (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    for (int ch = 0; ch < 2; ++ch)
    {
        peak[ch] = envelope[ch] = 0.0f;
        open[ch] = false;
        hold[ch] = 0;
    }
    if (gainBuffer.getNumChannels() != 2 || gainBuffer.getNumSamples() != blockSize)
        gainBuffer.setSize (2, blockSize);
    gainBuffer.clear();
}

void NoiseGate::process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, BiquadCoefficients* inputHighPass) noexcept
{
    const int numChannels = chain::stageChannels (buffer);
    const int numSamples = std::min (buffer.getNumSamples(), gainBuffer.getNumSamples());
    jassert (buffer.getNumSamples() <= gainBuffer.getNumSamples());

    if (! settings.gateOn)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            peak[ch] = 0.0f;
            // The curve rests at 1 while the gate is off, so switching it on over a quiet signal
            // fades out through the release instead of cutting at once.
            envelope[ch] = 1.0f;
            open[ch] = false;
            hold[ch] = 0;
            float* x = buffer.getWritePointer (ch);
            float* gain = gainBuffer.getWritePointer (ch);
            for (int i = 0; i < numSamples; ++i)
            {
                const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
                x[i] = inputHighPass != nullptr ? inputHighPass[ch].process (v) : v;
                gain[i] = 1.0f;
            }
        }
        return;
    }

    // With the gate at -40 dB the threshold is 0.01 and the closing level 0.0072, about 2.9 dB
    // lower.
    const float threshold = decibelGainOrSilence (settings.gate);
    const float closeLevel = 0.72f * threshold;
    // One-pole coefficients: the distance to the goal shrinks to 1/e in 45 ms, 1.5 ms and 120 ms
    // respectively, at whatever rate prepare received.
    const float peakDecay = (float) std::exp (-1.0 / (0.045 * sampleRate));
    const float attack = (float) std::exp (-1.0 / (0.0015 * sampleRate));
    const float release = (float) std::exp (-1.0 / (0.12 * sampleRate));
    const int holdSamples = (int) (0.04 * sampleRate);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* x = buffer.getWritePointer (ch);
        float* gain = gainBuffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
            // The detector reads the sample before the high-pass, so low frequencies the filter
            // removes still help to open the gate.
            peak[ch] = std::max (peakDecay * peak[ch], std::abs (v));
            // An open gate is compared with the lower level, which stops chatter around the
            // threshold. Each sample above it reloads the hold, about 1920 samples at 48 kHz, and
            // closing waits until that has counted down to 0.
            if (peak[ch] > (open[ch] ? closeLevel : threshold))
            {
                open[ch] = true;
                hold[ch] = holdSamples;
            }
            else if (hold[ch] <= 0)
                open[ch] = false;
            else
                --hold[ch];

            const float target = open[ch] ? 1.0f : 0.0f;
            const float c = target > envelope[ch] ? attack : release;
            envelope[ch] = (1.0f - c) * target + c * envelope[ch];
            gain[i] = envelope[ch];
            x[i] = inputHighPass != nullptr ? inputHighPass[ch].process (v) : v;
        }
    }
}

void NoiseGate::applyGain (juce::AudioBuffer<float>& buffer) const noexcept
{
    // The curve is matched by sample index, so the buffer must be the same stretch of time as the
    // last process call.
    const int numSamples = std::min (buffer.getNumSamples(), gainBuffer.getNumSamples());
    for (int ch = 0; ch < chain::stageChannels (buffer); ++ch)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), gainBuffer.getReadPointer (ch), numSamples);
}
