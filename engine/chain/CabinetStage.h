#pragma once

#include "engine/RigSettings.h"
#include "engine/cabinet/CabinetConvolver.h"
#include "engine/cabinet/CabinetMix.h"
#include "engine/chain/StageConventions.h"

// The cabinet of the rig: the plain five-way mix, or the two-microphone studio in front
// of the chosen cabinet, with a 16 ms cross-fade between the two.
class CabinetStage
{
public:
    void prepare (double sampleRate, int blockSize, const hsAudio::CabinetImpulseSources& sources);

    void process (juce::AudioBuffer<float>& buffer, const RigSettings& settings) noexcept;
    void processMix (juce::AudioBuffer<float>& buffer, int cabinetIndex) noexcept { mix.process (buffer, cabinetIndex); }

    CabinetMix& getMix() noexcept { return mix; }
    const CabinetMix& getMix() const noexcept { return mix; }
    const hsAudio::CabinetConvolver& getConvolver() const noexcept { return convolver; }
    bool isStudioActive() const noexcept { return studioActive; }

private:
    CabinetMix mix;
    hsAudio::CabinetConvolver convolver;
    juce::AudioBuffer<float> studioBuffer;
    EffectSmoother studioFade;
    bool studioActive = false;
};
