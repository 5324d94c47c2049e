#pragma once

#include "editor/GestureSafeSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace hsAudio
{
// The amp studio's cabinet microphone studio: the studio switch, the response boxes and
// the two microphone panels either side of the placement pad.
class MicCabinetEditor : public juce::Component
{
public:
    class MicKnobLook : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                               float endAngle, juce::Slider&) override;
    };

    // One microphone's panel: on and phase switches, model and speaker boxes, four knobs.
    class Slot : public juce::Component,
                 private juce::ComponentListener
    {
    public:
        enum Field { position, distance, level, pan };
        static constexpr int knobCount = 4;

        Slot() = default;
        ~Slot() override;

        void initialise (juce::AudioProcessorValueTreeState& parameters, int index);
        void paint (juce::Graphics&) override;
        void resized() override;

        MicKnobLook look;
        juce::Colour colour;
        juce::ToggleButton onToggle, phaseToggle;
        juce::ComboBox typeBox, speakerBox;
        std::array<GestureSafeSlider, knobCount> knobs;

    private:
        // Hiding or showing the speaker box moves the knob grid up or down.
        void componentVisibilityChanged (juce::Component&) override { resized(); }

        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onAttachment, phaseAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> typeAttachment, speakerAttachment;
        std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount> knobAttachments;
    };

    explicit MicCabinetEditor (juce::AudioProcessorValueTreeState& parameters);
    ~MicCabinetEditor() override;

    void resized() override;

    // The editor's poll: whether the studio may be used now.
    void refreshEnablement (bool enabled);

    juce::ToggleButton studioToggle { "Enable microphone studio" };
    juce::ComboBox sourceBox, referenceBox;
    std::array<Slot, 2> slots;

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> studioAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment, referenceAttachment;
};

// The value texts of the microphone knobs and their reading back: every text shown parses
// to a value that shows the same text again.
juce::String micPanText (double value);
double micPanFromText (const juce::String& text);
juce::String micLevelText (double value);

// The picture of the cabinet in use: the generic one for the full-rig amp models (they carry
// their own cabinet), else the face of the "cab" choice.
juce::Image cabinetPicture (int ampModel, int cabChoice);

// The pad on which the two microphones are placed in front of the cabinet picture: drag a
// microphone on the stage (relative) or press and drag in the strip below it (absolute).
class MicPositionPad : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    explicit MicPositionPad (juce::AudioProcessorValueTreeState& parameters);
    ~MicPositionPad() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void visibilityChanged() override;

    void setCabinetImage (const juce::Image& image);

    // A microphone's point on the stage and its marker in the strip, in pad pixels.
    juce::Point<float> stagePoint (int mic) const;
    juce::Point<float> stripPoint (int mic) const;

    int draggedMic() const { return dragged; }

private:
    float micValue (int mic, const char* field) const;
    juce::RangedAudioParameter& micParameter (int mic, const char* field) const;
    void endDrag();

    juce::AudioProcessorValueTreeState& parameters;
    int dragged = -1;
    juce::Image cabinetImage;
    bool stripDrag = false;
    float pressX = 0.0f, pressY = 0.0f;
    float startPosition = 0.0f, startDistance = 0.0f;
};
} // namespace hsAudio
