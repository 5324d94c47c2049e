#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Pedal type numbers: the choice list of every pedal slot's type.
namespace pedalType
{
constexpr int empty = 0; // "Empty"
constexpr int goldGrit = 1; // "Gold grit +": neural model, then level
constexpr int liftBoost = 2; // "Lift boost": tight high-pass, drive x 18 dB
constexpr int sweepWah = 3; // "Sweep wah": wah at the slot's position, 0 dB
constexpr int greenTrail = 4; // "Green trail 9": neural model, tone tilt, level
constexpr int sunDrive = 5; // "Sun drive 1": neural model, tone tilt, level
constexpr int softSqueeze = 6; // "Soft squeeze": compressor, level
constexpr int orbitOctave = 7; // "Orbit octave": octave up, down and dry, 0 dB

inline bool runsNeuralModel (int type) noexcept { return type == goldGrit || type == greenTrail || type == sunDrive; }
} // namespace pedalType

// Output level of a pedal in dB: the boost's drive sets it, the wah and octave are unity,
// the others centre their level knob on 0 dB with +-12 dB of travel.
inline float pedalLevelDb (int type, float drive, float level) noexcept
{
    if (type == pedalType::liftBoost)
        return drive * 18.0f;
    if (type == pedalType::sweepWah || type == pedalType::orbitOctave)
        return 0.0f;
    return (level - 0.5f) * 24.0f;
}

// 10^(dB / 20), and silence at or below -100 dB.
inline float pedalGain (float db) noexcept { return juce::Decibels::decibelsToGain (db, -100.0f); }
