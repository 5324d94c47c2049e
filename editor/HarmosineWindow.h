#pragma once

#include "editor/HarmosineEditor.h"

// The editor object the processor hands out: holds the whole interface, laid out at its
// design size, and shows it scaled uniformly to fit the display that holds the window.
class HarmosineWindow : public juce::AudioProcessorEditor,
                        private juce::Timer
{
public:
    static constexpr int designWidth = 1660;

    explicit HarmosineWindow (HarmosineProcessor&);
    ~HarmosineWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Fits the design space into the display's user area, between 60 % and 94 %; 0.7 with no display.
    float preferredScale() const;
    static float scaleForUserArea (juce::Rectangle<int> userArea, int designHeight);

    void applyScale (int height);
    void timerCallback() override;

    // The scale lives on this plain child: a transform on an AudioProcessorEditor itself
    // fights the host's scaling.
    juce::Component stage;
    HarmosineEditor editor;
    float currentScale = 0.0f;
    int designHeight = 1040;
};
