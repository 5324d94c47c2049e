/*
 * Holds pointers into the parameter tree together with the small helpers that read them as a
 * number, a switch or an index. The constructor fills the pointers, and the tree must outlive this
 * object because the values stay in its storage.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The raw value of every parameter the engine snapshots reads, looked up once by ID
// so the per-block snapshot on the audio thread touches no strings and allocates nothing.
struct RigParameters
{
    using Raw = const std::atomic<float>*;

    // Member order matters: the constructor fills this by position.
    struct Slot
    {
        Raw type, on, drive, level, tone, tight, compression, attack, position;
    };

    struct Mic
    {
        Raw type, speaker, on, phase, position, distance, level, pan;
    };

    explicit RigParameters (juce::AudioProcessorValueTreeState& tree);

    Slot boardSlots[11];
    Mic mics[2];
    Raw input, output, drive, gate, amount, link, delay, time, reverb, doubler;
    Raw gateOn, doublerAdditive, cleanGain, cleanLowpass, delayFeedback, delayTone, globalBpm;
    Raw chorusMix, chorusRate, chorusDepth, wahPosition;
    Raw amp, cab, pedal, mode, source, delayMode, delayDivision, roomIr;
    Raw delaySync, wahOn, delayOn, chorusOn, reverbOn, reverbDecay, reverbPreDelay, reverbTone;
    Raw ampOn, cabOn, cabMicMode, cabMicSource, cabMicBank;
    Raw pedalOn, pedalDrive, pedalLevel, bass, middle, treble, presence, resonance, master;
    Raw pedalTone, boostTight, compressAmount, compressAttack;
    Raw eq[5], gEq[10];
    Raw blueBright, blueMidBoost, blueFet;
    Raw progressiveAir, progressiveBright, progressiveBite, progressiveMidBoost, progressiveSoar;
    Raw ampTight, ampLevel, ampTube;
    Raw synthSquare, synthSub, synthPoly, synthDrive, synthCutoff, synthResonance, synthEnv,
        synthDecay, synthAttack, synthRelease, synthLevel;
    Raw transpose;
    Raw metronomeOn, metronomeBeats, metronomeUnit, metronomeAccent;

    // Relaxed loads keep single values whole but promise no order between them, so a snapshot may
    // mix settings from before and after a change.
    static float read (Raw raw) noexcept { return raw->load (std::memory_order_relaxed); }
    static bool isOn (Raw raw) noexcept { return read (raw) > 0.5f; }
    // Drops the fraction: 2.0 gives 2, and so would 2.9.
    static int truncated (Raw raw) noexcept { return (int) read (raw); }
};
