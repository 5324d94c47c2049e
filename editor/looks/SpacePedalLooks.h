#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The looks of the effects pedals' knobs and footswitches. Each reads the control's
// "spacePedal" property (0 delay, 1 chorus, 2 reverb) at paint time.
namespace spacePedals
{
// A blue knob on the delay, a knurled black knob with a metal cap on the chorus and a plain
// knurled black knob on the reverb; the value text sits in the bottom 20 pixels.
class KnobLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

// The footswitch is part of the pedal's picture: this look adds only a press shade and a
// hover or focus outline around it.
class FootLook : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
} // namespace spacePedals
