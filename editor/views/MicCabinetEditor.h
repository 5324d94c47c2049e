#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hsAudio
{
// The amp studio's cabinet microphone studio (two microphone panels over the cabinet).
class MicCabinetEditor : public juce::Component
{
public:
    class MicKnobLook : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                               float endAngle, juce::Slider&) override;
    };

    MicCabinetEditor();
    void paint (juce::Graphics&) override;

    // The editor's poll: whether the studio may be used now.
    void refreshEnablement (bool enabled);
};

// The pad on which the two microphones are placed in front of the cabinet picture.
class MicPositionPad : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
    void setCabinetImage (const juce::Image& image);

private:
    juce::Image cabinetImage;
};
} // namespace hsAudio
