#pragma once

#include "engine/amp/ToneStackModel.h"
#include "engine/amp/ValveStage.h"
#include "engine/filters/Biquad.h"

#include <array>
#include <cmath>

constexpr int numValveStageSlots = 6;
constexpr int numValveAmpTypes = 5;

// Six blank stage records: zero tables, pass-through sections, zero bias.
std::array<ValveStage, numValveStageSlots> initValveStages() noexcept;

// Stage slot that gain stage n of an amp type runs through: types 1 and 4 skip slot 2.
constexpr int valveStageSlot (int ampType, int n) noexcept
{
    if (ampType == 1 && n == 2)
        return 3;
    if (ampType == 4 && n >= 2)
        return n + 1;
    return n;
}

// One circuit-model amp variant: a chain of triode stages, the passive tone stack,
// a mid voicing and a sagging push-pull power stage. Runs at four times the
// chain's rate.
class ValvePreamp
{
public:
    // Not real-time safe: sets up all six stage slots (their tables are solved on the
    // first call in the process, then copied). ampType is clamped to 0..4.
    void prepare (double sampleRate, int ampType) noexcept;

    // Knobs 0..1; cheap enough for the audio thread.
    void setToneControls (float bass, float middle, float treble, float presence, float resonance) noexcept;

    // x in volts at the first grid; drive and master 0..1.
    inline float processSample (float x, float drive, float master) noexcept
    {
        const float driveGain = ampType == 3 ? 0.6f * drive * drive + 0.014f : 0.42f * drive * drive + 0.008f;
        for (int n = 0; n < stageCount; ++n)
        {
            x *= n == 1 ? driveGain : interStageGain[n];
            x = stages[valveStageSlot (ampType, n)].processSample (x);
        }

        const float y = (float) midVoicing.process ((double) (toneStack.processSample (x) / 12.0f));

        // Supply sag: instant attack, 90 ms recovery; it softens and lowers the power stage.
        const float level = std::abs (y);
        sag = sagCoefficient * sag > level ? sagCoefficient * sag : level;
        const float h = 1.0f / (1.0f + 0.06f * sag);

        const float m = (2.7f * master + 0.3f) * y;
        const float p = (tanhOf ((m - 0.15f) / h) + tanhOf ((m + 0.15f) / h)) * 0.22f * h;

        return outputHighPass.process (presence.process (resonance.process (p)));
    }

    int getAmpType() const noexcept { return ampType; }
    int getStageCount() const noexcept { return stageCount; }

private:
    // tanh through one expf: a third of the cost of tanhf, within 2e-7 of it, and
    // saturating cleanly to +-1 when the exponential overflows.
    static inline float tanhOf (float v) noexcept { return 1.0f - 2.0f / (std::exp (2.0f * v) + 1.0f); }

    // Level into stage n (n = 1 is the drive knob, set per sample).
    static constexpr float interStageGain[numValveStageSlots] = { 1.0f, 1.0f, 0.22f, 0.12f, 0.18f, 0.18f };

    int ampType = 0;
    int stageCount = 2;
    double sampleRate = 176400.0;
    std::array<ValveStage, numValveStageSlots> stages = initValveStages();
    ToneStackModel toneStack;
    BiquadCoefficients presence, resonance, midVoicing, outputHighPass;
    float sag = 0.0f;
    float sagCoefficient = 0.0f;
};
