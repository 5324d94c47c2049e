#pragma once

#include "editor/ToolCard.h"

class HarmosineProcessor;

namespace editorCards
{
// The three-step quick setup guide: connect the interface, check the input level, start
// learning. It reaches the application shell only through the processor's three hooks.
class SetupCard : public ToolCard
{
public:
    SetupCard();

    void initialise (HarmosineProcessor& processorToUse);
    void refreshStep();
    void resized() override;

    // Opens at the first step with the input not yet checked.
    void restart();

    juce::Label headingLabel, bodyLabel, statusLabel;
    juce::TextButton chooseInterfaceButton { "Choose audio interface" }, enableInputButton { "Enable guitar input" },
        nextButton { "Next" }, backButton { "Back" }, notNowButton { "Not now" };

    int step = 0;
    bool inputChecked = false;
    std::function<void()> onFinished;

private:
    void finish();

    HarmosineProcessor* processor = nullptr;
};
} // namespace editorCards
