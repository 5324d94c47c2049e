#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A player's hand for the editor tests: mouse events delivered straight to a component and
// the change gestures a parameter reports to its host.

// Records the change gestures a parameter reports to its host.
struct GestureProbe : public juce::AudioProcessorParameter::Listener
{
    explicit GestureProbe (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureProbe() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { changesOutsideGesture += open > 0 ? 0 : 1; }
    void parameterGestureChanged (int, bool starting) override
    {
        open += starting ? 1 : -1;
        begun += starting ? 1 : 0;
    }

    juce::AudioProcessorParameter& parameter;
    int open = 0, begun = 0, changesOutsideGesture = 0;
};

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false };
}
