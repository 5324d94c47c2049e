#include "editor/cards/LooperCard.h"

#include "editor/Palette.h"
#include "processor/HarmosineProcessor.h"

namespace editorCards
{
LooperCard::LooperCard()
{
    for (auto* button : { &recordButton, &playButton, &stopButton, &clearButton })
        addAndMakeVisible (*button);
}

void LooperCard::initialise (const HarmosineProcessor& processorToShow)
{
    processor = &processorToShow;
    refresh();
}

void LooperCard::refresh()
{
    if (processor == nullptr)
        return;
    const int s = processor->looperState.load();
    const char* const recordTexts[] { "Record", "Close loop", "Overdub", "End overdub", "Overdub" };
    recordButton.setButtonText (recordTexts[juce::jlimit (0, 4, s)]);
    recordButton.setToggleState (s == 1 || s == 3, juce::dontSendNotification);
    recordButton.setColour (juce::TextButton::buttonOnColourId, s == 3 ? Palette::warm : Palette::alert);
    playButton.setToggleState (s == 2, juce::dontSendNotification);
    playButton.setEnabled (s != 0);
    clearButton.setEnabled (s != 0);
    stopButton.setEnabled (s == 1 || s == 2 || s == 3);
    repaint();
}

void LooperCard::resized()
{
    const int width = (getWidth() - 70) / 4;
    int x = 20;
    for (auto* button : { &recordButton, &playButton, &stopButton, &clearButton })
    {
        button->setBounds (x, getHeight() - 66, width, 44);
        x += width + 10;
    }
}
} // namespace editorCards
