#pragma once

#include "processor/HarmosineProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// Every road through the rig, as the parameter moves that select it, and a guitar-like
// test signal: shared by the tests that must visit each road.
namespace rigRoads
{
// A plucked, decaying two-note signal at a DI-like level.
inline void fillGuitar (juce::AudioBuffer<float>& block, int64_t& t)
{
    for (int i = 0; i < block.getNumSamples(); ++i, ++t)
    {
        const double seconds = (double) (t % 48000) / 48000.0;
        const double env = std::exp (-3.0 * seconds);
        const float x = (float) (0.3 * env * (std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * seconds)
                                              + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 164.8 * seconds)));
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.setSample (c, i, x);
    }
}

struct Road
{
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
    bool ampStudio;
    // Posted one block apart before the road runs; the looper is then in `looperState`.
    std::vector<Looper::Command> looperCommands {};
    Looper::State looperState = Looper::idle;
    int ampVoice = 0; // amp studio's voice of the amp (4 with amp 3: the heavy-metal voicing)
};

inline const std::vector<Road>& everyRoad()
{
    static const std::vector<Road> roads {
        { "neural amp", { { "amp", 1 }, { "ampOn", 1 } }, false },
        { "neural amp with pedals", { { "amp", 3 }, { "pedal", 1 }, { "pedalOn", 1 }, { "board2Type", 4 }, { "board3Type", 7 },
                                      { "board4Type", 6 }, { "board5Type", 2 } }, false },
        { "circuit amp", { { "amp", 0 } }, false },
        { "clean preamp", { { "ampOn", 0 }, { "cleanGain", 12 }, { "cleanLowpass", 5000 } }, false },
        { "circuit with amp off", { { "ampOn", 0 }, { "cleanGain", 0 } }, false },
        { "guitar synth", { { "ampOn", 1 }, { "amp", 8 } }, false },
        { "microphone studio", { { "amp", 4 }, { "cabMicMode", 1 }, { "micBOn", 1 }, { "micAPan", -30 } }, true },
        { "heavy-metal voicing", { { "amp", 3 } }, true, {}, Looper::idle, 4 },
        { "transposition", { { "amp", 1 }, { "transpose", 5 } }, false },
        { "another cabinet", { { "cab", 2 } }, false },
        { "all effects", { { "amp", 7 }, { "delay", 0.4f }, { "delaySync", 1 }, { "chorusOn", 1 }, { "chorusMix", 0.6f },
                           { "reverb", 0.5f }, { "doubler", 0.7f }, { "gateOn", 1 }, { "wahOn", 1 }, { "eq750", 6 },
                           { "gEq2000", -6 }, { "mode", 2 }, { "metronomeOn", 1 } }, false },
        { "looper recording", {}, false, { Looper::clear, Looper::record }, Looper::recording },
        { "looper overdubbing", {}, false, { Looper::record, Looper::record }, Looper::overdubbing },
        { "looper playing", {}, false, { Looper::play }, Looper::playing },
    };
    return roads;
}

// Selects the road on top of whatever the processor plays: amp studio or song mode, the
// parameter moves, then the looper commands, each followed by one block of the signal.
template <typename SetPlain>
void applyRoad (HarmosineProcessor& processor, const Road& road, SetPlain&& setPlain, juce::AudioBuffer<float>& block,
                int64_t& t)
{
    processor.ampMode = road.ampStudio;
    processor.ampVoice = road.ampVoice;
    for (const auto& [id, value] : road.parameters)
        setPlain (id, value);
    juce::MidiBuffer midi;
    for (const auto command : road.looperCommands)
    {
        processor.postLooperCommand (command);
        fillGuitar (block, t);
        processor.processBlock (block, midi);
    }
}
} // namespace rigRoads
