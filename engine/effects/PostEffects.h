#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/effects/Chorus.h"
#include "engine/effects/Doubler.h"
#include "engine/effects/MatchEqualiser.h"
#include "engine/effects/OutputStage.h"
#include "engine/effects/PeakEqualiser.h"
#include "engine/effects/PreDelayedReverb.h"
#include "engine/effects/TempoDelay.h"
#include "engine/filters/EqualiserBands.h"

// Everything after the cabinet, in signal order: match equaliser, chorus, doubler,
// delay, pre-delayed reverb, mono sum (output mode 0), tone equaliser, graphic
// equaliser, output gain with the tone-reset fade, and the clip. Each stage keeps its
// own state across calls; 32-sample redesign points are aligned to each call's start.
// All buffers are sized in prepare(); process() does not allocate.
class PostEffects
{
public:
    PostEffects();

    void prepare (double sampleRate, int maxBlockSize);

    // A tone reset: clears the echo, doubler, chorus and reverb tails, snaps the
    // equalisers and the output gain to the settings and starts the fade-in.
    void resetOnToneChange (const RigSettings& settings) noexcept;

    // Processes the two channels in place. Blocks should not exceed maxBlockSize; a longer
    // one is run in prepared-size pieces.
    void process (float* left, float* right, int numSamples, const RigSettings& settings, const MatchEqTable& matchTable,
                  bool matchActive) noexcept;
    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings, const MatchEqTable& matchTable,
                  bool matchActive) noexcept;

private:
    int maxBlockSize = 0;
    MatchEqualiser matchEq;
    Chorus chorus;
    Doubler doubler;
    TempoDelay delay;
    PreDelayedReverb reverb;
    PeakEqualiser toneEq, graphicEq;
    OutputStage output;
};
