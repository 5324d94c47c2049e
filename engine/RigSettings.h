#pragma once

#include <cstdint>

// The one record through which the engine learns the sound to make. The processor
// fills one from the parameters at the start of every block; the engine reads only
// this record, never the parameters. Defaults are those of a fresh record (a few
// differ from the parameter defaults on purpose: they matter only before the first fill).

struct BoardSlotSettings
{
    int32_t type = 0; // pedal type 0..7, 0 = empty
    bool on = true;
    float drive = 0.5f;
    float level = 0.5f;
    float tone = 0.5f;
    float tight = 0.5f;
    float compression = 0.5f;
    float attack = 10.0f; // compressor attack, ms
    float position = 0.5f; // wah or sweep position
};

struct MicSettings
{
    bool on = true;
    bool phase = false; // polarity inverted
    int32_t type = 0; // microphone model 0..10
    int32_t speaker = 0; // 0 or 1
    float position = 0.4f; // radial position 0..1
    float distance = 0.5f;
    float level = 0.0f; // dB
    float pan = 0.0f; // -50..50
};

struct RigSettings
{
    static constexpr int numBoardSlots = 11; // slots 2..12; slot 1 is the legacy pedal fields below
    static constexpr int numToneEqBands = 5;
    static constexpr int numGraphicEqBands = 10;

    BoardSlotSettings boardSlots[numBoardSlots];
    float input = 0.0f;
    float output = -9.0f;
    float drive = 0.65f;
    float gate = -65.0f;
    float amount = 1.0f;
    float link = 0.0f;
    float delay = 0.12f;
    float time = 300.0f;
    float reverb = 0.12f;
    float doubler = 0.0f;
    float calibratedOutputTrimDb = 0.0f;
    float levelCut = 0.0f;
    int32_t diFitTone = 0; // current tone + 1 on a "DIFit_" tone in song mode, else 0
    bool gateOn = false;
    bool doublerAdditive = false;
    float cleanGain = 0.0f;
    float cleanLowpass = 0.0f;
    float delayFeedback = 0.28f;
    float delayTone = 0.75f;
    float globalBpm = 120.0f;
    float hostBpm = 0.0f;
    float chorusMix = 0.0f;
    float chorusRate = 1.2f;
    float chorusDepth = 0.5f;
    float wahPosition = 0.5f;
    int32_t amp = 1;
    int32_t cab = 1;
    int32_t pedal = 0;
    int32_t mode = 1;
    int32_t source = 0;
    int32_t delayMode = 0;
    int32_t delayDivision = 1;
    int32_t roomIr = 0;
    bool delaySync = false;
    bool wahOn = false;
    bool delayOn = true;
    bool chorusOn = true;
    bool reverbOn = true;
    float reverbDecay = 1.5f;
    float reverbPreDelay = 0.0f;
    float reverbTone = 0.5f;
    bool ampOn = true;
    bool cabOn = true;
    bool cabMicMode = false;
    bool cabMicSource = false;
    int32_t cabMicBank = 0;
    MicSettings micA;
    MicSettings micB { false, false, 8, 0, 0.7f, 0.25f, 0.0f, 0.0f };
    bool pedalOn = true;
    float pedalDrive = 0.55f;
    float pedalLevel = 0.65f;
    float bass = 0.5f;
    float middle = 0.5f;
    float treble = 0.5f;
    float presence = 0.5f;
    float resonance = 0.5f;
    float master = 0.45f;
    float pedalTone = 0.5f;
    float boostTight = 0.5f;
    float compressAmount = 0.5f;
    float compressAttack = 10.0f;
    float eq[numToneEqBands] = {};
    float gEq[numGraphicEqBands] = {};
    bool heavyMetal = false; // set by block processing on its own copy
    bool blueBright = false, blueMidBoost = false, blueFet = false;
    bool progressiveAir = false, progressiveBright = false, progressiveBite = false,
         progressiveMidBoost = false, progressiveSoar = false;
    float ampTight = 0.5f;
    float ampLevel = 0.5f;
    int32_t ampTube = 1;
};

struct GuitarSynthSettings
{
    float square = 0.8f;
    float sub = 0.5f;
    float poly = 0.0f;
    float drive = 0.5f;
    float cutoff = 0.5f;
    float resonance = 0.3f;
    float env = 0.5f;
    float decay = 0.3f;
    float attack = 0.1f;
    float release = 0.3f;
    float level = 1.0f;
};
