#pragma once

// Facts about the "amp" choice (0..8) that the audio path and the editor both act on.

// The full-rig amps, whose captures include their cabinet.
inline bool fullRigAmp (int ampIndex) noexcept { return ampIndex == 2 || ampIndex == 5 || ampIndex == 6; }

// The Heavy Metal voice: amp model 3 played on its fifth voice in amp mode, with a circuit,
// face, knob row and nameplate of its own.
inline bool isHeavyMetalVoice (bool ampMode, int ampModel, int ampVoice) noexcept
{
    return ampMode && ampModel == 3 && ampVoice == 4;
}
