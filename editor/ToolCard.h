#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The panel every card and placeholder view stands on: a rounded surface with an outline.
void paintPanel (juce::Graphics&, juce::Rectangle<float> area, float cornerSize);

// The framed floating card: a rounded panel with a title and a close box.
class ToolCard : public juce::Component
{
public:
    ToolCard() = default;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

    void paintFrame (juce::Graphics&);

    juce::String title;
    std::function<void()> onClose;
    juce::Rectangle<int> closeBox; // known once the card has been painted at its width
};
