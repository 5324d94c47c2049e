#pragma once

#include "engine/RigSettings.h"
#include "engine/amp/ValvePreampBank.h"
#include "engine/cabinet/CabinetImpulses.h"
#include "engine/chain/CabinetStage.h"
#include "engine/chain/ChainSmoothing.h"
#include "engine/chain/HighCut.h"
#include "engine/chain/LowCut.h"
#include "engine/chain/NoiseGate.h"
#include "engine/chain/ToneStack.h"
#include "engine/chain/TubeVoicing.h"
#include "engine/chain/WahStage.h"
#include "engine/filters/Biquad.h"
#include "engine/pedals/OctaveShifter.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The guitar chain after input routing: gate, wah, amp section, tone stack, heavy-metal
// low cut and voicing, cabinet. The processor owns one live instance; offline renders use
// private ones, on the heap (the instance is large). One thread uses an instance at a time;
// nothing here locks or allocates after prepare().
class RigChain
{
public:
    static constexpr int numAmpVariants = 5;

    RigChain();

    // May be called again at any time from the preparing thread, never while processing.
    // Buffers are reallocated only when their shape changes.
    void prepare (double sampleRate, int blockSize,
                  const hsAudio::CabinetImpulseSources& cabinets = hsAudio::embeddedCabinetImpulses());

    // Called once per block before the amp section; acts only when diFitTone changes.
    void resetOnToneChange (const RigSettings& settings);

    void processGate (juce::AudioBuffer<float>& buffer, const RigSettings& settings, bool highPass) noexcept;
    void applyGainBuffer (juce::AudioBuffer<float>& buffer) noexcept { gate.applyGain (buffer); }
    void processWah (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { wah.process (buffer, settings); }
    void processLowCut (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { lowCut.process (buffer, settings); }
    // The five-band tone stack with the master level, then the tube voicing.
    void processToneStack (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;
    void processTubeVoicing (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { tubeVoicing.process (buffer, settings); }
    void processHighCut (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { highCut.process (buffer, settings); }
    void processCabinet (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { cabinet.process (buffer, settings); }
    void processCabinetMix (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept { cabinet.processMix (buffer, cabinetIndex); }

    double getSampleRate() const noexcept { return sampleRate; }
    // The circuit path's oversampler; its latency is the chain's.
    const juce::dsp::Oversampling<float>& getOversampler() const noexcept { return oversampler; }
    const CabinetStage& getCabinet() const noexcept { return cabinet; }
    const ToneStack& getToneStack() const noexcept { return toneStack; }
    bool isResetPending() const noexcept { return resetPending; }
    bool isReverbSnapPending() const noexcept { return reverbSnap; }
    int getFadeCounter() const noexcept { return fadeCounter; }

private:
    double sampleRate = 44100.0;
    juce::dsp::Oversampling<float> oversampler;
    BiquadCoefficients inputHighPass[2], postAmpHighPass[2];
    OctaveShifter octave;
    LowCut lowCut;
    TubeVoicing tubeVoicing;
    ValvePreampBank valvePreamps[2]; // per channel, run at four times the rate
    CabinetStage cabinet;
    juce::AudioBuffer<float> ampPathDry;
    std::array<chain::Smoother, numAmpVariants> ampVariantWeights;
    WahStage wah;
    ToneStack toneStack;
    chain::Smoother master;
    RigSettings previousSettings;
    bool resetPending = true;
    bool reverbSnap = true;
    int lastDiFitTone = 0;
    int fadeCounter = 0;
    NoiseGate gate;
    chain::Smoother inputGain, drive, ampOnMix, cabinetOnMix;
    HighCut highCut;
};
