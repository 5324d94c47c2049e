/*
 * Runs the whole voice in one loop over the samples. The input drives level followers and a
 * band-passed copy; these set the amplitude, the signs of the two squares and the restarts of the
 * filter envelope, and the mix then passes the low-pass and a DC blocker. All of that state lives
 * in members and carries over from block to block, so notes continue across block edges. Call
 * prepare before process, since the coefficients are derived from sampleRate.
 */
#include "engine/synth/GuitarSynth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Coefficient of a one-pole follower y += (x - y) * c with time constant T seconds.
float onePole (double sampleRate, double seconds) noexcept
{
    // For example, 0.002 s at 48 kHz spans 96 samples and gives about 0.0104; after that time the
    // follower has covered 63 % of a step.
    return (float) (1.0 - std::exp (-1.0 / (sampleRate * seconds)));
}

float unit (float v) noexcept { return juce::jlimit (0.0f, 1.0f, v); }
} // namespace

void GuitarSynth::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
}

void GuitarSynth::reset() noexcept
{
    lowFollower = band1 = band2 = 0.0f;
    level = slowLevel = amplitude = gate = 0.0f;
    // Only a change of sign alters subSign, so it must start at 1 or -1; a zero would stay zero.
    sign = subSign = 1;
    filterEnvelope = 0.0f;
    onset = false;
    svf1 = svf2 = 0.0f;
    lastFilterOut = dcOut = 0.0f;
}

void GuitarSynth::process (juce::AudioBuffer<float>& buffer, int numSamples, const GuitarSynthSettings& s) noexcept
{
    juce::ScopedNoDenormals noDenormals; // decaying envelopes and filter states must not go subnormal
    const int numChannels = buffer.getNumChannels();
    if (numChannels == 0 || numSamples <= 0)
        return;

    const float square = unit (s.square), sub = unit (s.sub), poly = unit (s.poly);
    // The controls map exponentially: attack runs from 1 ms to 120 ms, with about 11 ms at the
    // middle, and release from 20 ms to 1 s.
    const double attackTime = std::max (0.001 * std::pow (120.0, (double) unit (s.attack)), 1e-4);
    const double releaseTime = std::max (0.02 * std::pow (50.0, (double) unit (s.release)), 1e-4);
    const float attackCoef = onePole (sampleRate, attackTime);
    const float releaseCoef = onePole (sampleRate, releaseTime);
    const float envDecay = (float) std::exp (-1.0 / (0.03 * std::pow (50.0, (double) unit (s.decay)) * sampleRate));
    const float gateCoef = onePole (sampleRate, 0.010);
    const float lowCoef = onePole (sampleRate, 0.0022736); // 70 Hz
    const float bandCoef = onePole (sampleRate, 0.000176839); // 900 Hz
    const float levelAttack = onePole (sampleRate, 0.002);
    const float levelRelease = onePole (sampleRate, 0.040);
    const float slowCoef = onePole (sampleRate, 0.060);
    const float baseCutoff = (float) (80.0 * std::pow (150.0, (double) unit (s.cutoff)));
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops
    // short of it, at 21.6 kHz for 48 kHz.
    const float maxCutoff = (float) (0.45 * sampleRate);
    const float damping = 2.0f - 1.96f * unit (s.resonance);
    const float envOctaves = unit (s.env) * 5.0f;
    // The added 0.5 keeps the gain above zero at no drive, so the division by its tanh stays
    // finite.
    const float fuzz = 20.0f * s.drive * s.drive + 0.5f;
    const float fuzzNorm = 1.0f / std::tanh (fuzz);
    const float dcPole = (float) (1.0 - 94.24777960769379 / sampleRate);
    const float piOverRate = (float) (pi / sampleRate);
    const float outputLevel = s.level;

    float* out = buffer.getWritePointer (0);
    const float* second = numChannels > 1 ? buffer.getReadPointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const float mono = second != nullptr ? 0.5f * (out[i] + second[i]) : out[i];
        // The synth road has no gate in front, and one non-finite sample would poison every
        // follower for good: take it as silence.
        const float x = std::isfinite (mono) ? mono : 0.0f;

        lowFollower += (x - lowFollower) * lowCoef;
        band1 += ((x - lowFollower) - band1) * bandCoef;
        band2 += (band1 - band2) * bandCoef;
        const float b = band2;

        // An asymmetric follower: it rises within about 2 ms and falls within about 40 ms, which
        // bridges the gaps between the peaks of a low note.
        level += (std::abs (x) - level) * (x * x > level * level ? levelAttack : levelRelease);
        const float L = level;
        slowLevel += (L - slowLevel) * slowCoef;
        gate += ((L > 0.0015f ? 1.0f : 0.0f) - gate) * gateCoef;

        // Hysteresis of 15 % of the level keeps noise from chattering the square.
        const float threshold = 0.15f * L;
        if (b > threshold)
        {
            // Flipping only on the upward change gives one flip per input cycle, so a 110 Hz note
            // yields a 55 Hz sub.
            if (sign < 0)
                subSign = -subSign;
            sign = 1;
        }
        else if (b < -threshold)
            sign = -1;

        const bool onsetNow = L > 1.8f * slowLevel && L > 0.003f;
        // Only the step from no onset to onset restarts the envelope; a condition that stays true
        // does not hold it at its peak.
        if (onsetNow && ! onset)
            filterEnvelope = 1.0f;
        onset = onsetNow;
        filterEnvelope *= envDecay;

        // The fourth root compresses the playing dynamics: a level of 0.126 gives 0.125, and one
        // sixteen times lower still gives half of that.
        const float target = gate * 0.125f * std::sqrt (std::sqrt (std::max (L, 1e-5f) / 0.126f));
        amplitude += (target - amplitude) * (amplitude < target ? attackCoef : releaseCoef);

        // The fuzz is the costliest term; skip it while its mix is off (the branch is loop-invariant).
        const float fuzzed = poly > 0.0f ? std::tanh (x / std::max (L, 0.001f) * fuzz) * fuzzNorm * poly : 0.0f;
        const float v = (fuzzed + (float) sign * square + (float) subSign * sub) * amplitude;

        const float cutoff = std::min (baseCutoff * std::exp2 (envOctaves * filterEnvelope), maxCutoff);
        const float g = std::tan (piOverRate * cutoff);

        // Topology-preserving state-variable low-pass (trapezoidal integrators).
        const float d = 1.0f / (1.0f + g * (g + damping));
        const float u = 2.0f * v - svf2;
        const float band = d * svf1 + g * d * u;
        const float low = svf2 + g * band;
        // Each state becomes twice the new output less its old value, so both outputs must be
        // computed before either state is overwritten.
        svf1 = 2.0f * band - svf1;
        svf2 = 2.0f * low - svf2;

        dcOut = low - lastFilterOut + dcPole * dcOut;
        lastFilterOut = low;
        out[i] = dcOut * outputLevel;
    }

    // Copied only after the loop, because channel 1 is still being read as input until then.
    for (int c = 1; c < numChannels; ++c)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (c), out, numSamples);
}
