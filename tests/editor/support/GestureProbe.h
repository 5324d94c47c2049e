#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Records the change gestures a parameter reports to its host.
struct GestureProbe : public juce::AudioProcessorParameter::Listener
{
    explicit GestureProbe (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureProbe() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override
    {
        open += starting ? 1 : -1;
        begun += starting ? 1 : 0;
    }

    juce::AudioProcessorParameter& parameter;
    int open = 0;  // gestures begun and not yet ended
    int begun = 0; // gestures begun in all
};
