#pragma once

#include "engine/RigSettings.h"
#include "engine/amp/ValvePreampBank.h"
#include "engine/chain/StageConventions.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// The circuit-model amplifier on the oversampled signal: the five valve-preamp variants of
// each channel, mixed by one-hot weights so an amp change cross-fades two variants over
// 40 ms, and blended with the dry signal by the amp-on ramp. The ramps (drive, master,
// amp-on, weights) run at the base rate; only variants with a weight above 0 are run.
class ValveAmpSection
{
public:
    static constexpr int numVariants = numValveAmpTypes;

    // Not real-time safe: solves the preamp tables. oversampling is the ratio of the rate
    // the section runs at to sampleRate.
    void prepare (double sampleRate, int blockSize, int oversampling);

    // Ramp targets from the settings; snapNow jumps there without a ramp.
    void setTargets (const RigSettings& settings, bool snapNow) noexcept;
    void setToneControls (const RigSettings& settings) noexcept;

    // Processes the first two channels of an oversampled block in place; its length is
    // the oversampling ratio times at most the prepared block size.
    void process (juce::dsp::AudioBlock<float>& block) noexcept;

    float getVariantWeight (int variant) const noexcept { return weights[(size_t) variant].getCurrentValue(); }

private:
    std::array<ValvePreampBank, 2> preamps;
    // Per variant: while both channels have fed it bit-identical input since preparation,
    // the second channel's preamp is the first's; it is not run, and takes the first's
    // state when the channels part.
    std::array<bool, numVariants> inLockstep {};
    std::array<EffectSmoother, numVariants> weights;
    EffectSmoother drive, master, ampOn;
    int factor = 4;
    // Per base-rate sample values of one block: the ramps are advanced once, then every
    // channel and variant reads the same values.
    std::vector<float> weightRamp[numVariants], driveRamp, masterRamp, ampOnRamp;
    std::vector<float> wet;
};
