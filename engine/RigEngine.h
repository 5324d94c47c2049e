#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/cabinet/CabinetImpulses.h"
#include "engine/chain/RigChain.h"
#include "engine/chain/SwitchFade.h"
#include "engine/neural/ModelBank.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/pitch/PitchShifter.h"
#include "engine/synth/GuitarSynth.h"

#include <memory>

// What a block needs besides its RigSettings: the facts only the caller knows.
struct RigBlockFacts
{
    int tone = 0;               // tone index for the model banks and the pedals (0 in amp studio)
    int transposeSemitones = 0; // clamped to -12..12; 0 leaves the transposer out
    GuitarSynthSettings synth;
    MatchEqTable matchGains;    // the block's copy of the published match
    bool matchActive = false;
};

// The whole rig after input routing, as one object: transposition, the amp section's roads
// (guitar synth, neural amp, clean preamp, circuit-model amp) with the pedals, and the post
// effects. It owns everything those roads use, so the live processor and every offline
// render run the same code on their own instance. One thread uses an instance at a time;
// after prepare() nothing here allocates, locks or waits. The instance is large: hold it
// on the heap.
class RigEngine
{
public:
    RigEngine();

    // Allocates: call while no block is processed. Every stage starts from silence.
    void prepare (double sampleRate, int blockSize,
                  const hsAudio::CabinetImpulseSources& cabinets = hsAudio::embeddedCabinetImpulses());

    // The whole rig on a two-channel block, in place: transposition, the tone reset when
    // the DI-fit tone changes, the amp section, the post effects. A block longer than the
    // prepared size is taken in prepared-size pieces.
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept;

    // Transposition and the amp section only, as a learn capture is rendered offline: no tone
    // reset, no post effects, and the neural road without the heavy-metal low cut.
    void processCapture (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts) noexcept;

    // Samples the rig delays its output by: the circuit path's oversampler, or the neural
    // models' rate bridges when the stream runs at another rate than theirs.
    int getLatencySamples() const noexcept;

    const RigChain& getChain() const noexcept { return *chain; }
    double getSampleRate() const noexcept { return chain->getSampleRate(); }
    int getBlockSize() const noexcept { return blockSize; }

private:
    enum class Road { synth, neural, clean, circuit };

    // What the amp section plays; a change of it fades out the old sound and fades in the new.
    struct Voice
    {
        Road road = Road::circuit;
        int amp = -1; // the synth's or neural model's amp; the circuit path cross-fades its own
        int tone = 0;
        bool operator== (const Voice& other) const noexcept { return road == other.road && amp == other.amp && tone == other.tone; }
    };

    // The whole rig (live) or the capture render's part of it, in prepared-size pieces.
    void processPieces (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts, bool live) noexcept;
    static void replaceNonFinite (juce::AudioBuffer<float>& buffer) noexcept;
    void transpose (juce::AudioBuffer<float>& buffer, int semitones) noexcept;
    Road roadFor (const RigSettings& settings, int tone) const noexcept;
    Voice voiceFor (const RigSettings& settings, const RigBlockFacts& facts) const noexcept;
    // The amp section with the fade around a voice change: the old voice plays on with the
    // settings it had until it has faded out.
    void processVoices (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts, bool live) noexcept;
    // In a block that fades out without ending the fade: brings this block's share of the
    // incoming neural model into the cache, so the block where it starts is not the dearest.
    void warmIncoming (const Voice& wanted, const RigSettings& settings, int samplesToSilence, int numSamples) noexcept;
    void processAmpRoads (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const RigBlockFacts& facts, bool live) noexcept;

    std::unique_ptr<RigChain> chain;
    std::unique_ptr<ModelBank> models;
    std::unique_ptr<PedalBoard> board;
    GuitarSynth synth;
    PitchShifter transposer;
    bool transposerActive = false;
    int blockSize = 0;

    SwitchFade switchFade;
    bool playedSincePrepare = false;
    Voice playingVoice;
    RigSettings playingSettings; // the settings the playing voice had when a change was asked for
    RigBlockFacts playingFacts;
    Voice warmingVoice;  // the incoming voice warmIncoming has warmed
    float warmed = 0.0f; // the fraction of its model warmed
};
