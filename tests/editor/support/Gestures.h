#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The gestures a test makes on the editor's controls, and those it watches the host receive.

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
    int open = 0;  // gestures begun and not yet ended
    int begun = 0; // gestures begun in all
    int changesOutsideGesture = 0;
};

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false };
}

// Presses on a slider and drags it a little, as a player's hand would.
inline void startDragging (juce::Slider& slider)
{
    const auto centre = slider.getLocalBounds().getCentre().toFloat();
    slider.mouseDown (mouseAt (slider, centre));
    slider.mouseDrag (mouseAt (slider, centre.translated (12.0f, -12.0f)));
}
