#pragma once

#include "engine/amp/ValveTransferTable.h"
#include "engine/filters/Biquad.h"

// Plate swing relative to the quiescent point for grid voltages -24..+24 V; it
// depends on the circuit only, not on the sample rate.
ValveTransferTable buildValveTransferTable (double plateLoadOhms, double cathodeOhms, bool cathodeBypassed) noexcept;

// One triode gain stage: the implicit load-line solution is tabulated at
// preparation, so the audio path is a table lookup plus the stage's coupling
// and anode filters. The output is the plate swing around the quiescent point
// in volts (inverted, like the real stage).
class ValveStage
{
public:
    // Not real-time safe: solves 4097 operating points.
    void prepare (double sampleRate, double plateLoadOhms, double cathodeOhms, bool cathodeBypassed,
                  double highPassHz, double lowPassHz) noexcept;

    // The same with a table already solved for this circuit (see buildValveTransferTable).
    void prepare (double sampleRate, const ValveTransferTable& table, double highPassHz, double lowPassHz) noexcept;

    inline float processSample (float x) noexcept
    {
        // Grid current above +2 V charges the coupling capacitor and shifts the bias
        // negative (blocking); it bleeds off with a 45 ms time constant.
        const float charge = x - 2.0f > 0.0f ? x - 2.0f : 0.0f;
        gridBias = charge * (1.0f - biasCoefficient) * 0.15f + biasCoefficient * gridBias;
        const float y = lerpTransferTable (transferTable, (x - gridBias - valveTableGridMin) * valveTableStepsPerVolt);
        return couplingHighPass.process (anodeLowPass.process (y));
    }

    const ValveTransferTable& getTransferTable() const noexcept { return transferTable; }
    float getGridBias() const noexcept { return gridBias; }

private:
    ValveTransferTable transferTable {};
    BiquadCoefficients couplingHighPass, anodeLowPass;
    float gridBias = 0.0f;
    float biasCoefficient = 0.0f;
};
