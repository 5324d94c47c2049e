#pragma once

#include "cloud/Connection.h"
#include "engine/RigEngine.h"
#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/analysis/ProfileCurve.h"
#include "engine/metronome/MetronomeClick.h"
#include "library/FavoritesStore.h"
#include "library/ToneTable.h"
#include "processor/LevelCalibration.h"
#include "processor/Learning.h"
#include "processor/Looper.h"
#include "processor/RigParameters.h"
#include "processor/ToneSelection.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The one audio-processor object: owns the parameters, the engine and the analysis
// state, and is also the analysis thread. Commands run on the message thread and
// report their outcome as the status text; the audio thread takes no lock.
class HarmosineProcessor : public juce::AudioProcessor,
                           public juce::Thread
{
public:
    explicit HarmosineProcessor (const juce::File& favoritesFile = {});
    ~HarmosineProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Vevudurur"; }
    // Refuses a sample rate that is not finite or lies outside 8-768 kHz: the processor then
    // stays silent, and says so in the status text, until a usable prepare.
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    static bool isUsableSampleRate (double rate) noexcept;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 8.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void setStatusText (const juce::String& text);
    juce::String getStatusText() const;

    // Installs a valid curve as the reference and empties the live curve; ignores an invalid one.
    void installProfileCurve (const ProfileCurve& curve);
    ProfileCurve getReferenceCurve() const;
    ProfileCurve getLiveCurve() const;

    // The summed match-EQ response in dB at the 128 profile band centres, left side then right.
    void getMatchEqDisplay (float* leftThenRight) const;

    // Copies the newest `count` routed input samples (at most the ring's size), oldest first.
    void readRingBuffer (float* destination, int count) const;

    // Plain value of a parameter; the caller passes one of the layout's IDs.
    float getParameterValue (const juce::String& parameterId) const;

    void captureRigSettings (RigSettings& settings) const;
    // The same for a mode and tone read once: a block reads `ampMode` and `currentTone` once,
    // so its settings and facts never mix two modes or tones.
    void captureRigSettings (RigSettings& settings, bool songMode, int tone) const;
    // What the engine needs besides the settings: tone index, transposition, synth, the match.
    RigBlockFacts captureBlockFacts (bool songMode, int tone) const;
    double toneControlsSignature (const RigSettings& settings) const;
    GuitarSynthSettings captureSynthSettings() const;

    // Records the two-channel work buffer into the loop or adds the loop into it in place
    // (audio thread, once per sub-block before the metronome).
    void processLooper (juce::AudioBuffer<float>& buffer, int numSamples) { looper.process (buffer, numSamples); }
    // Message thread: the looper card's record, play, stop and clear; the next block applies the last one.
    void postLooperCommand (Looper::Command command) { looper.post (command); }

    // Mixes the metronome click into the block (audio thread, once per block after the looper).
    void processMetronome (juce::AudioBuffer<float>& buffer);

    // Semitones the transposer applies now (built-in transposition of the tone in song mode).
    int getEffectiveTranspose() const;

    // Level calibration (LevelCalibration.cpp, CaptureLevel.cpp): the current tone's trim, the
    // trim the output stage applies, and the level measurement of a rendered capture (NaN when
    // it cannot be measured or the analysis thread is asked to stop).
    float toneTrimDb() const noexcept;
    float calibratedOutputTrimDb() const noexcept;
    float calibratedOutputTrimDb (bool songMode, int tone) const noexcept; // for a block's one read of both
    float measureCaptureLevel (const juce::AudioBuffer<float>& renderedCapture, const RigSettings& settings,
                               const MatchEqTable& matchTable, bool matchActive, float* headroomDb = nullptr,
                               const std::function<bool()>& shouldStop = {}) const;
    // The first sampleCount samples of a capture of the routed dry input through a private rig's
    // amp section with the tone's built-in transposition, no post effects (OfflineRender.cpp).
    // Empty when the thread is asked to exit or shouldStop answers true (asked once a block).
    juce::AudioBuffer<float> renderCaptureOffline (const juce::AudioBuffer<float>& capture, int sampleCount,
                                                   const RigSettings& settings, int tone,
                                                   const std::function<bool()>& shouldStop = {}) const;

    // "Learn my guitar" (Learning.cpp), message thread: the Learn button (arms a capture or ends
    // it), the cancel button, and clearing the session calibration, each with its status text.
    // resetLearning drops every learn result and running work without a status text.
    void toggleLearn();
    void cancelLearning();
    void clearCalibration();
    void resetLearning();
    LearnDisplay getLearnDisplay() const;
    std::atomic<int> lastMatchStyle { -1 }; // style of the published match, -1 before any
    CommandWrites commandWrites;            // held by a command while it writes parameters

    // Approved proposal sounds (AuditionProposals.cpp), message thread.
    bool isAuditionProposalApplicable (int index) const;
    juce::var approvedProposalSound (int tone) const;

    // Tone selection (ToneSelection.cpp), message thread: writes a song tone's rig into the
    // parameters, never the session settings; refused while learning and in amp mode.
    void selectTone (int tone);
    void chooseDefaultTone();
    ToneRigSources toneRigSources = embeddedToneRigSources();

    // Saved state and sound snapshots (JSON, message thread). A snapshot holds every parameter
    // except the session controls; applying one migrates the keys older documents lack.
    juce::var createStateObject() const;
    juce::var createSoundSnapshot() const;
    void applyParameterObject (const juce::var& object);

    // Amp studio: false when refused (learning); voices 0..4; models 0..8, or 101 for Heavy Metal.
    bool setAmpMode (bool on);
    void setAmpVoice (int voice);
    void selectAmpModel (int model);
    void swapPedalSlots (int a, int b);

    // Amp presets: an empty folder means the default one.
    juce::Array<juce::File> listPresets (const juce::File& folder) const;
    juce::Result savePreset (const juce::String& name, const juce::File& folder);
    juce::Result loadPreset (const juce::File& file);

    // Favourite marks of library tones (Favorites.cpp); a failed save is shown as the status text.
    bool isFavoriteTone (int tone) const;
    bool setFavoriteTone (int tone, bool favorite);
    FavoritesStore favorites;

    //==============================================================================
    static constexpr int inputRingSize = 8192;

    juce::AudioProcessorValueTreeState parameters;
    vevudururCloud::Connection connection; // the account service, for the account card

    std::function<void()> onShowAudioSettings;
    std::function<bool()> onGetInputMuted;
    std::function<void (bool)> onSetInputMuted;

    std::atomic<bool> inputMuted { false };
    std::atomic<float> inputPeak { 0.0f }, outputPeak { 0.0f };
    std::atomic<float> hostBpm { 0.0f };
    MetronomeClick metronome;
    std::atomic<bool> metronomeResetRequested { false };
    std::atomic<bool> ampMode { false };
    std::atomic<int> ampVoice { 0 };
    std::atomic<bool> stopCaptureRequested { false };
    std::atomic<float> captureStability { 0.0f };
    std::atomic<bool> levelMatching { true }, levelsValid { false };
    LevelMatchResults levelResults;

    // Learn state: 0 idle, 1 armed, 2 capturing, 3 captured, 4 analysing, 5 applying the
    // cached performance to a newly chosen tone.
    std::atomic<int> learnState { 0 };
    std::atomic<float> learnProgress { 0.0f };
    std::atomic<bool> controlsChangedNotice { false };
    std::atomic<bool> matchValid { false }, cancelLearningRequested { false };
    std::atomic<bool> cachedPerformanceAvailable { false }, applyCachedRequested { false };
    std::atomic<int> calibrationCounter { 0 };
    std::atomic<int> currentTone { 0 };
    std::atomic<int> capturedSamples { 0 };

    // The looper's buffer (60 seconds, sized in prepareToPlay) and its published state; the
    // state and command values are Looper::State and Looper::Command.
    juce::AudioBuffer<float> looperBuffer;
    std::atomic<int> looperState { 0 }, looperCommand { 0 }, looperLength { 0 }, looperPosition { 0 };

    double sampleRate = 44100.0;
    int blockSize = 512;

    // The published match: rows linked, left, right of 40 gains in dB, stored value by value.
    std::atomic<float> matchTable[MatchEqTable::rowCount][matchBandCount];

private:
    void run() override;

    // One host block is worked through in sub-blocks of at most the prepared size.
    void processSubBlock (juce::AudioBuffer<float>& buffer, int offset, int numSamples, const RigSettings& settings,
                          const RigBlockFacts& facts, float& outputPeakSoFar);
    void routeInput (const juce::AudioBuffer<float>& buffer, int offset, int numSamples, int source);
    void captureForLearning (int numSamples);
    void writeInputRing (int numSamples);
    // Every thread's moves of the learn state: only from the state it saw, so a move another
    // thread made meanwhile (a cancel, a new arm) is never overwritten.
    bool moveLearnState (int from, int to) noexcept;

    // The analysis thread's passes (Learning.cpp); work that shouldStop ends is not published.
    void redesignForMatchStyle();
    void showControlsChangedNotice();
    void previewCapture();
    void analyseFinishedCapture (bool cached);
    ProfileCurve analyseCapture (const RigSettings& settings, int tone, juce::AudioBuffer<float>* renderedOut,
                                 const std::function<bool()>& shouldStop);
    std::optional<LevelMeasurements> measureLevels (const juce::AudioBuffer<float>& rendered, const RigSettings& settings,
                                                    const MatchEqTable& table, const std::function<bool()>& shouldStop) const;
    void publishMatchTable (const MatchEqTable& table) noexcept;
    void publishLevels (const LevelMeasurements& levels) noexcept;
    LivePreview livePreview;
    // The offline render's own rig (OfflineRender.cpp): analysis thread, or a tool's one thread.
    mutable std::unique_ptr<RigEngine> offlineEngine;
    const std::atomic<float>* matchStyleValue = parameters.getRawParameterValue ("matchStyle"); // looked up once: idle passes allocate nothing

    // Per-tone facts the block snapshot needs, worked out once instead of walking the
    // resource index on the audio thread.
    struct ToneFacts
    {
        bool diRecording = false;
        bool diFit = false; // resource id begins with "DIFit_"
        bool library = false;
        ToneLevelFamily levelFamily = ToneLevelFamily::ordinary;
    };

    ToneTrimConditions toneTrimConditions (int tone, bool songMode) const noexcept;

    RigParameters rigParameters;
    std::array<ToneFacts, toneCount> toneFacts;

    std::unique_ptr<RigEngine> engine; // the live rig
    bool rigPrepared = false;          // set by a usable prepare; never changes while a block runs
    // Written by the audio thread while the editor copies from it: every sample is atomic.
    std::array<std::atomic<float>, inputRingSize> inputRing {};
    std::atomic<int> inputRingWritePos { 0 };
    Looper looper { looperBuffer, looperState, looperCommand, looperLength, looperPosition };
    juce::AudioBuffer<float> workBuffer, captureBuffer;

    int capturePosition = 0, captureCapacity = 0, capturePreRoll = 0;
    double captureSignature = 0.0, currentSignature = 0.0;
    RigSettings cachedPerformanceSettings;
    bool inputClipped = false; // written by the audio thread during a capture, read after it
    int captureCounter = 0, captureTone = 0; // handed over through learnState

    mutable juce::CriticalSection processorLock;
    ProfileCurve referenceCurve, liveCurve;
    juce::String statusText;
    juce::var songSound, ampSound; // locked: the remembered sound of each mode, void until stored

    // Writes a plain value through the parameter's range (clamped, snapped), without a gesture.
    void writePlainValue (const juce::String& parameterId, float plainValue);
    void restoreSessionControls (const juce::var& storedParameters);
    void refreshStaleSongRig (int tone); // song mode, after a stored song sound was applied

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmosineProcessor)
};
