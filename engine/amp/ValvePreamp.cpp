/*
 * Sets up one amp variant, its valve stages, tone stack and four biquad sections, which the inline
 * processSample() then runs in series. prepare() has to come before setToneControls(): it stores
 * the sample rate the sections are designed with, and it puts the tone stack, presence and
 * resonance back to neutral, so earlier knob settings are lost. The solved transfer tables are
 * shared across the process, but each stage takes its own copy.
 */
#include "engine/amp/ValvePreamp.h"

#include "engine/amp/UnitKnob.h"

#include <algorithm>

namespace
{
struct StageCircuit
{
    double plateLoadOhms, cathodeOhms;
    bool cathodeBypassed;
    double highPassHz, lowPassHz;
};

// Indexed by slot, not by stage number; valveStageSlot() maps one to the other. Amp type 1 with
// three stages runs through slots 0, 1 and 3.
constexpr StageCircuit stageCircuits[numValveStageSlots] = {
    { 220000.0, 1820.0, true, 12.0, 14000.0 },
    { 100000.0, 1820.0, true, 22.0, 10000.0 },
    { 100000.0, 39000.0, false, 70.0, 7500.0 },
    { 220000.0, 1820.0, true, 35.0, 10000.0 },
    { 220000.0, 2200.0, false, 22.0, 9000.0 },
    { 100000.0, 2200.0, false, 22.0, 12000.0 },
};

// Type 4 skips slot 2, so its fifth stage already uses slot 5; a count of 6 there would index past
// the stages.
constexpr int stageCounts[numValveAmpTypes] = { 2, 3, 6, 4, 5 };

constexpr double presenceHz = 3000.0, presenceQ = 0.65;
constexpr double resonanceHz = 100.0, resonanceQ = 0.7;

// The slot tables depend on the circuits alone, so they are solved once per process
// (a few tens of milliseconds) and copied into every variant and channel.
const std::array<ValveTransferTable, numValveStageSlots>& slotTables()
{
    static const auto tables = [] {
        std::array<ValveTransferTable, numValveStageSlots> t;
        for (size_t s = 0; s < t.size(); ++s)
            t[s] = buildValveTransferTable (stageCircuits[s].plateLoadOhms, stageCircuits[s].cathodeOhms,
                                            stageCircuits[s].cathodeBypassed);
        return t;
    }();
    return tables;
}

// Noon gives 0 dB and the ends give -5 and +5 dB; a knob at 0.8 gives +3 dB.
double knobDb (float knob) noexcept { return (clampUnitKnob (knob) - 0.5) * 10.0; }
} // namespace

std::array<ValveStage, numValveStageSlots> initValveStages() noexcept
{
    return {};
}

void ValvePreamp::prepare (double newSampleRate, int newAmpType) noexcept
{
    sampleRate = newSampleRate;
    ampType = std::clamp (newAmpType, 0, numValveAmpTypes - 1);
    stageCount = stageCounts[ampType];

    // Every slot is built whatever the stage count, so all variants share one layout.
    const auto& tables = slotTables();
    for (size_t s = 0; s < stages.size(); ++s)
        stages[s].prepare (sampleRate, tables[s], stageCircuits[s].highPassHz, stageCircuits[s].lowPassHz);

    toneStack.prepare (sampleRate);
    makeHighPassBiquad (outputHighPass, sampleRate, 20.0, 0.707);
    makePeakBiquad (midVoicing, sampleRate, 750.0, 1.15, ampType == 3 ? 5.5 : 0.0);
    makePeakBiquad (presence, sampleRate, presenceHz, presenceQ, 0.0);
    makePeakBiquad (resonance, sampleRate, resonanceHz, resonanceQ, 0.0);
    for (auto* section : { &outputHighPass, &midVoicing, &presence, &resonance })
        section->clearState();
    sag = 0.0f;
    // Per-sample decay for the 90 ms recovery: at 176,400 Hz it is about 0.99994, so sag falls to
    // 37 % after 15,876 samples.
    sagCoefficient = (float) std::exp (-1.0 / (0.09 * sampleRate));
}

void ValvePreamp::setToneControls (float bass, float middle, float treble, float presenceKnob, float resonanceKnob) noexcept
{
    toneStack.design (bass, middle, treble);
    makePeakBiquad (presence, sampleRate, presenceHz, presenceQ, knobDb (presenceKnob));
    makePeakBiquad (resonance, sampleRate, resonanceHz, resonanceQ, knobDb (resonanceKnob));
}
