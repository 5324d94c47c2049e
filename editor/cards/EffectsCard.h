#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editorCards
{
// The effects workspace of the amp studio's "Space" section (delay, chorus and reverb pedals).
class EffectsCard : public juce::Component
{
public:
    EffectsCard();
    void paint (juce::Graphics&) override;
};
} // namespace editorCards
