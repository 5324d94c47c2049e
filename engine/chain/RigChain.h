#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/cabinet/CabinetImpulses.h"
#include "engine/chain/CabinetStage.h"
#include "engine/chain/HighCut.h"
#include "engine/chain/LowCut.h"
#include "engine/chain/NoiseGate.h"
#include "engine/chain/StageConventions.h"
#include "engine/chain/ToneStack.h"
#include "engine/chain/TubeVoicing.h"
#include "engine/chain/ValveAmpSection.h"
#include "engine/chain/WahStage.h"
#include "engine/effects/DelayLine.h"
#include "engine/effects/PostEffects.h"
#include "engine/filters/Biquad.h"
#include "engine/neural/ModelBank.h"
#include "engine/pedals/LegacyPedal.h"
#include "engine/pedals/PedalBoard.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The guitar chain after input routing: gate, wah, pedals, amp section, tone stack,
// heavy-metal low cut and voicing, cabinet, post effects. Each RigEngine owns one, on the
// heap (the instance is large), and runs the roads through its stages. One thread uses an
// instance at a time; nothing here locks or allocates after prepare().
class RigChain
{
public:
    RigChain();

    // May be called again at any time from the preparing thread, never while processing.
    // Buffers are reallocated only when their shape changes.
    void prepare (double sampleRate, int blockSize,
                  const hsAudio::CabinetImpulseSources& cabinets = hsAudio::embeddedCabinetImpulses());

    // Called once per block before the amp section; acts only when diFitTone changes.
    void resetOnToneChange (const RigSettings& settings) noexcept;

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

    // The amp roads (AmpRoads.cpp). The pedal stage every road shares: the legacy pedal's
    // neural model, the legacy slot, then the pedal board.
    void processPedals (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                        const RigSettings& settings, int tone) noexcept;
    // The legacy slot after its neural model.
    void processPedal (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept { legacyPedal.process (buffer, settings); }
    // The amp when no neural model serves it: the clean preamp (amp off, cleanGain above 0)
    // or the circuit path.
    void processFallbackAmp (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                             const RigSettings& settings, int tone) noexcept;
    // The circuit-model amplifier: trim, wah, low cut, valve variants at four times the
    // rate, post-amp high-pass, voicing, cabinet. gateDone skips the gate envelope.
    void processAmpPath (juce::AudioBuffer<float>& buffer, const RigSettings& settings, bool gateDone) noexcept;

    // Match equaliser, time-based effects, equalisers, output gain and clip, on exactly two
    // channels of at most the prepared block size.
    void processPostEffects (juce::AudioBuffer<float>& buffer, const RigSettings& settings,
                             const MatchEqTable& matchTable, bool matchActive) noexcept
    {
        postEffects.process (buffer, settings, matchTable, matchActive);
    }
    static float readDelay (const juce::AudioBuffer<float>& buffer, int channel, int writePosition, double delaySamples) noexcept
    {
        return ::readDelay (buffer, channel, writePosition, delaySamples);
    }

    double getSampleRate() const noexcept { return sampleRate; }
    // The circuit path's oversampler; its latency is the chain's.
    const juce::dsp::Oversampling<float>& getOversampler() const noexcept { return oversampler; }
    const CabinetStage& getCabinet() const noexcept { return cabinet; }
    const ToneStack& getToneStack() const noexcept { return toneStack; }
    const ValveAmpSection& getValveAmp() const noexcept { return valveAmp; }
    bool isResetPending() const noexcept { return resetPending; }

private:
    // Gate, input trim, pedals, then the circuit path on settings with those three done.
    void processCircuitRoad (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                             const RigSettings& settings, int tone) noexcept;
    void processCleanRoad (ModelBank& models, PedalBoard& board, juce::AudioBuffer<float>& buffer,
                           const RigSettings& settings, int tone) noexcept;
    void processAmpPathBlock (juce::AudioBuffer<float>& buffer, const RigSettings& settings, bool gateDone) noexcept;
    void trimAndLimitInput (juce::AudioBuffer<float>& buffer) noexcept;
    void mixCabinet (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;

    double sampleRate = 44100.0;
    int blockSize = 0;
    juce::dsp::Oversampling<float> oversampler;
    BiquadCoefficients inputHighPass[2], postAmpHighPass[2];
    LegacyPedal legacyPedal;
    LowCut lowCut;
    TubeVoicing tubeVoicing;
    ValveAmpSection valveAmp;
    CabinetStage cabinet;
    juce::AudioBuffer<float> ampPathDry;
    WahStage wah;
    ToneStack toneStack;
    RigSettings previousSettings;
    bool resetPending = true; // consumed by the circuit path
    int lastDiFitTone = 0;
    NoiseGate gate;
    EffectSmoother inputGain, cabinetOnMix;
    PostEffects postEffects;
    HighCut highCut;
};
