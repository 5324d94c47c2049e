#pragma once

#include "library/ToneTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Song tones play at comparable loudness: each library tone carries an output trim from the
// embedded level tables, refined after "Learn my guitar" by two level measurements of the
// player's capture. Everything here is read on the audio thread once per block, so the tables
// are parsed once into plain records and the trim rules only do arithmetic.

struct LevelCalibrationRecord
{
    float rawTrimDb = 0.0f;           // the tone's reference rig without match equaliser
    float matchedTrimDb = 0.0f;       // the same with the reference match equaliser
    float referenceEqGainDb = 0.0f;   // the level change the reference match caused
    bool hasReferenceEqGain = false;
    float alwaysTrimDb = 0.0f;        // -30..0, applied whatever the learning state
    float playbackBoostDb = 0.0f;     // 0..10, boosted tones only
    float unlearnedCeilingTrimDb = 0.0f;
    bool diFit = false;               // resource id begins with "DIFit_"
    float doubleMix = 0.0f;           // 0..1, from the reference doubles
    float doubleSafetyDb = 0.0f;      // -12..0
    float outputLiftDb = 0.0f;        // 0..6, from the DI listening levels
    float songPeakAtOutputZeroDb = 0.0f;
};

struct LevelCalibrationTable
{
    static constexpr float defaultTargetDb = -42.0f;

    float targetDb = defaultTargetDb;
    std::array<LevelCalibrationRecord, toneCount> records {};
};

// What the parser needs to know of each tone row; taken from the tone table, or made up by tests.
struct LevelCalibrationTone
{
    bool library = false;
    juce::String song, name, resourceId;
};

using LevelCalibrationTones = std::array<LevelCalibrationTone, toneCount>;

LevelCalibrationTones toneTableLevelCalibrationTones();

// Builds the table from the texts of the level trims, the reference doubles and the DI
// listening levels; malformed or out-of-range entries are skipped one by one.
LevelCalibrationTable parseLevelCalibrationTable (const juce::String& levelTrimsJson, const juce::String& referenceDoublesJson,
                                                  const juce::String& diListeningLevelsJson,
                                                  const LevelCalibrationTones& tones = toneTableLevelCalibrationTones());

// The embedded tables, parsed on first use.
const LevelCalibrationTable& levelCalibrationTable();

// matchedTrimDb or rawTrimDb of the tone's record; 0 for an index outside the table.
float toneLevelTrimDb (int tone, bool matched);

// The id prefixes that pick a tone's level rules, worked out once per tone.
enum class ToneLevelFamily
{
    ordinary,
    libraryV2,    // "LibraryV2_": boosted tones, capped by the measured headroom
    teenSpiritV2, // "TeenSpiritV2_": capped, with a lower peak target
    diFit         // "DIFit_": wide trim limits
};

ToneLevelFamily toneLevelFamily (const juce::String& resourceId) noexcept;

// Peak level in dB that a measured render should reach, by family.
float peakTargetDb (ToneLevelFamily family) noexcept;

// Clamps a trim into the limits of its family: -60..72 dB for DI-fit tones, -30..18 otherwise.
float clampTrimDb (float trimDb, ToneLevelFamily family) noexcept;

// The results of the last level matching: the two measured trims and their peak headrooms.
struct LevelMeasurements
{
    float rawTrimDb = 0.0f, matchedTrimDb = 0.0f;
    float rawHeadroomDb = 0.0f, matchedHeadroomDb = 0.0f;
};

// Everything besides the record that decides the trim of the current tone.
struct ToneTrimConditions
{
    bool songMode = true;
    bool libraryTone = true;
    ToneLevelFamily family = ToneLevelFamily::ordinary;
    bool levelMatching = true;
    bool matchValid = false;
    bool levelsValid = false;
    float amount = 1.0f; // the "amount" parameter
    LevelMeasurements measured;
};

// The session controls that the output terms of the trim read.
struct OutputTrimControls
{
    bool doublerAdditive = false;
    float doubler = 0.0f, output = 0.0f, input = 0.0f;
};

float toneTrimDb (const LevelCalibrationRecord& record, const ToneTrimConditions& conditions) noexcept;
float calibratedOutputTrimDb (const LevelCalibrationRecord& record, const ToneTrimConditions& conditions,
                              const OutputTrimControls& controls) noexcept;

// The four level results, stored by the analysis thread after a match and read by the audio
// thread; each value is its own atomic, as the calibration only needs each to be whole.
class LevelMatchResults
{
public:
    void store (const LevelMeasurements& measured) noexcept;
    LevelMeasurements load() const noexcept;

private:
    std::atomic<float> measuredRawTrimDb { 0.0f }, measuredMatchedTrimDb { 0.0f };
    std::atomic<float> rawHeadroomDb { 0.0f }, matchedHeadroomDb { 0.0f };
};

class HarmosineProcessor;

// A diagnostic snapshot of the level calibration: "ready", "rawTrimDb", "matchedTrimDb",
// "eqGainDb", "headroomDb", "appliedTrimDb".
juce::var levelDiagnosticsJson (const HarmosineProcessor& processor);
