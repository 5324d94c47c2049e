#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editorViews
{
// A small drawn metronome whose pendulum swings over while the metronome is on (the
// toggle state, which the editor's timer keeps in step with "metronomeOn").
class MetronomeButton : public juce::Button
{
public:
    MetronomeButton() : juce::Button ("Metronome") {}
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace editorViews
