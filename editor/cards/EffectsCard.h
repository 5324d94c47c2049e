#pragma once

#include "editor/GestureSafeSlider.h"
#include "editor/looks/SpacePedalLooks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace editorCards
{
// The amp studio's "Space" section: the delay, chorus and reverb pedals side by side with
// their knobs on the faces, a footswitch under each, and a strip along the top with the
// delay type, the note division, tempo sync, the tempo and the reverb type. The controls
// follow their parameters through attachments; the card adds the drawing, the value texts
// and the rules that enable one control by another.
class EffectsCard : public juce::Component
{
public:
    static constexpr int knobCount = 11, pedalCount = 3;
    enum Knob { delayMix, delayTime, delayFeedback, delayTone, chorusMix, chorusRate, chorusDepth, reverbMix, reverbDecay,
                reverbPreDelay, reverbTone };

    struct KnobSpec
    {
        const char* parameter;
        const char* title;
        const char* caption;
        int pedal, column, row;
        bool percent;
    };
    static const std::array<KnobSpec, knobCount> knobSpecs;
    // Per pedal: its footswitch's parameter and title, and its mix knob.
    struct PedalSpec
    {
        const char* onParameter;
        const char* title;
        Knob mix;
        float mixWhenSwitchedOn; // given to a mix of exactly 0 when the pedal is switched on
    };
    static const std::array<PedalSpec, pedalCount> pedalSpecs;

    EffectsCard();

    // Builds and binds every control; once, after construction.
    void initialise (juce::AudioProcessorValueTreeState& tree);
    // The enabling rules and the tempo read-out; the editor's timer calls it every tick.
    void refresh (bool busy, float tempo, bool hostTempo);

    void paint (juce::Graphics&) override;
    void resized() override;
    // Leaving the section mid-drag ends that knob's gesture.
    void visibilityChanged() override;

    juce::String effectsKnobText (int knob, double value) const;
    static void drawSpacePedal (juce::Graphics&, int pedal, bool on, const juce::Image& face);
    juce::String tempoReadOut() const;

    std::array<juce::Image, pedalCount> faces;
    spacePedals::KnobLook knobLook;
    spacePedals::FootLook footLook;
    juce::AudioProcessorValueTreeState* parameters = nullptr;

    std::array<GestureSafeSlider, knobCount> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount> knobAttachments;
    std::array<juce::ToggleButton, pedalCount> footswitches;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, pedalCount> footAttachments;
    juce::ToggleButton syncToggle { "Tempo sync" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    juce::ComboBox delayTypeBox, divisionBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> delayTypeAttachment, divisionAttachment;
    juce::ComboBox reverbTypeBox;
    std::unique_ptr<juce::ParameterAttachment> roomAttachment;

private:
    float raw (const char* id) const { return parameters->getRawParameterValue (id)->load(); }
    void refreshAgain() { refresh (lastBusy, tempo, hostTempo); }
    void showRoom (float room);
    // The faces at the size they are drawn in device pixels, redone when that scale changes.
    const juce::Image& faceForDrawing (int pedal, float physicalScale);

    float tempo = 120.0f;
    bool hostTempo = false;
    bool lastSync = false, lastRoom = false, lastBusy = false;
    std::array<juce::Image, pedalCount> drawnFaces;
    float drawnScale = 0.0f;
};
} // namespace editorCards
