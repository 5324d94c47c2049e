#pragma once

#include "editor/ToolCard.h"

class HarmosineProcessor;

namespace editorCards
{
// The looper's card with its four transport buttons; the editor sends their commands to
// the processor's looper. Everything it shows is read from the looper's atomics.
class LooperCard : public ToolCard
{
public:
    LooperCard();

    void initialise (const HarmosineProcessor& processorToShow);
    // Brings the buttons' texts, toggles and enablement in step with the looper's state.
    void refresh();
    void paint (juce::Graphics&) override;
    void resized() override;

    // What the card shows of the looper, read afresh from its atomics.
    struct Display
    {
        juce::String word, time, help;
        juce::Colour colour;
        float progress = 0.0f; // share of the bar, 0..1
    };
    Display display() const;

    juce::TextButton recordButton { "Record" }, playButton { "Play" }, stopButton { "Stop" }, clearButton { "Clear" };

private:
    const HarmosineProcessor* processor = nullptr;
};
} // namespace editorCards
