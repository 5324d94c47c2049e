/*
 * Solves a triode stage's grid-to-plate curve into a table and designs the filters around it,
 * leaving only lookup and filtering to processSample(). One prepare() overload builds the table
 * and hands it to the other, which copies it and resets the filters and grid bias.
 */
#include "engine/amp/ValveStage.h"

#include "engine/amp/ValveOperatingPoint.h"

#include <cmath>

ValveTransferTable buildValveTransferTable (double plateLoadOhms, double cathodeOhms, bool cathodeBypassed) noexcept
{
    // The self-biased quiescent point fixes the cathode voltage that the table holds
    // the cathode at (the bypass capacitor's DC value).
    const double quiescentPlate = solveValveOperatingPoint (0.0, plateLoadOhms, cathodeOhms, 0.0, false);
    // Plate current by Ohm's law, times the cathode resistor; 300.0 must equal the solver's supply
    // voltage. A plate at 200 V with 220k and 1820 ohms gives about 0.83 V.
    const double quiescentCathode = (300.0 - quiescentPlate) / plateLoadOhms * cathodeOhms;
    // Solved with the same bypass mode as the table, so the entry for 0 V grid (i = 2048) is
    // exactly zero.
    const double reference = solveValveOperatingPoint (0.0, plateLoadOhms, cathodeOhms, quiescentCathode, cathodeBypassed);

    ValveTransferTable table;
    for (int i = 0; i <= valveTableSteps; ++i)
    {
        double grid = i * (double) valveTableGridSpan / valveTableSteps + (double) valveTableGridMin;
        // Above the cathode the grid conducts and its voltage barely rises any further.
        if (grid > quiescentCathode)
            grid = quiescentCathode + 0.25 * std::log (1.0 + (grid - quiescentCathode));
        table[(std::size_t) i] = (float) (solveValveOperatingPoint (grid, plateLoadOhms, cathodeOhms,
                                                                    quiescentCathode, cathodeBypassed)
                                          - reference);
    }
    return table;
}

void ValveStage::prepare (double sampleRate, double plateLoadOhms, double cathodeOhms, bool cathodeBypassed,
                          double highPassHz, double lowPassHz) noexcept
{
    prepare (sampleRate, buildValveTransferTable (plateLoadOhms, cathodeOhms, cathodeBypassed), highPassHz, lowPassHz);
}

void ValveStage::prepare (double sampleRate, const ValveTransferTable& table, double highPassHz, double lowPassHz) noexcept
{
    transferTable = table;
    makeHighPassBiquad (couplingHighPass, sampleRate, highPassHz, 0.707);
    makeLowPassBiquad (anodeLowPass, sampleRate, lowPassHz, 0.707);
    couplingHighPass.clearState();
    anodeLowPass.clearState();
    gridBias = 0.0f;
    // Sets both charge and decay speed. Under a steady 12 V input the bias settles at 0.15 * (12 -
    // 2) = 1.5 V.
    biasCoefficient = (float) std::exp (-1.0 / (0.045 * sampleRate));
}
