#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's own control looks. Each draws only from the control it is given and from
// the component properties its owner sets ("studioStyle", "studioCaption", "ampFaceMount",
// "pedalBypassed"); everything else is the base class's.
namespace editorLooks
{
class CardButtonLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // The caption's colour for a button that is on or off; favourite stars drawn without a
    // button (the library's rows) take theirs from here too.
    static juce::Colour captionColour (bool on, bool enabled);
};

class CircularLearnLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class PlayerSliderLook : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

class HardwareLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
};

class ImageKnobLook : public HardwareLook
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;

    juce::Image knobImage;
    float disabledOpacity = 0.55f;
    float discScale = 1.0f;
};

class EQFaderLook : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};

class EQResetLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Transparent click areas laid over artwork (the pedal footswitches).
class InvisibleSwitchLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

class MeterLook : public juce::LookAndFeel_V4
{
public:
    MeterLook();
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

class SongPickerLook : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    juce::Font getPopupMenuFont() override;
};

// Shared by the looks that draw knob angles: a point at angle a (clockwise from 12 o'clock)
// and radius q around a centre.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);

// Draws the rest of a paint at the given opacity (a transparency layer only when below 1),
// closing the layer when it goes out of scope.
class ScopedOpacity
{
public:
    ScopedOpacity (juce::Graphics& g, float opacity);
    ~ScopedOpacity();

private:
    juce::Graphics& g;
    bool layered;
};
} // namespace editorLooks
