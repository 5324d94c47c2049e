/*
 * Turns the looper's state, length and position into button states, a status word, a time and a
 * progress bar. refresh updates the buttons and asks for a repaint, and paint then takes its own
 * reading through display, so nothing about the loop is stored here. The state number indexes the
 * text and colour tables, whose order must therefore match the looper's states.
 */
#include "editor/cards/LooperCard.h"

#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"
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
    // Only a pointer is kept, so the processor must outlive the card's use of it.
    processor = &processorToShow;
    refresh();
}

void LooperCard::refresh()
{
    if (processor == nullptr)
        return;
    const int s = processor->looperState.load();
    const char* const recordTexts[] { "Record", "Close loop", "Overdub", "End overdub", "Overdub" };
    // The limit keeps the state inside the five texts.
    recordButton.setButtonText (recordTexts[juce::jlimit (0, 4, s)]);
    // Lit while recording or overdubbing; the colour set next tells the two apart. No notification
    // is sent, as this only mirrors the looper.
    recordButton.setToggleState (s == 1 || s == 3, juce::dontSendNotification);
    recordButton.setColour (juce::TextButton::buttonOnColourId, s == 3 ? Palette::warm : Palette::alert);
    playButton.setToggleState (s == 2, juce::dontSendNotification);
    playButton.setEnabled (s != 0);
    clearButton.setEnabled (s != 0);
    stopButton.setEnabled (s == 1 || s == 2 || s == 3);
    repaint();
}

LooperCard::Display LooperCard::display() const
{
    Display d;
    if (processor == nullptr)
        return d;
    const int s = juce::jlimit (0, 4, processor->looperState.load());
    const double length = processor->looperLength.load(), position = processor->looperPosition.load();
    const double capacity = processor->looperBuffer.getNumSamples();
    // The loop is sized by prepareToPlay; until then there is no rate to count in.
    const double rate = capacity > 0.0 && processor->sampleRate > 0.0 ? processor->sampleRate : 48000.0;

    const char* const words[] { "EMPTY", "RECORDING", "PLAYING", "OVERDUBBING", "STOPPED" };
    const juce::Colour colours[] { Palette::textMuted, Palette::alert, Palette::accent, Palette::warm, Palette::textMuted };
    d.word = words[s];
    d.colour = colours[s];
    // While recording, the time runs with the position; otherwise it is the loop's length, so
    // 96000 samples at 48000 read "2.0 s".
    d.time = juce::String ((s == Looper::recording ? position : length) / rate, 1) + " s";
    // Recording fills the bar against the whole buffer: 15 s into a 60 s buffer is 0.25. The floor
    // of one second avoids dividing by zero while the buffer is empty.
    if (s == Looper::recording)
        d.progress = (float) ((position / rate) / juce::jmax (capacity / rate, 1.0));
    else if (s != Looper::stopped && length >= 1.0)
        d.progress = (float) (position / length);
    // Length and position are loaded separately and may not belong to the same moment, so the
    // share is limited to the bar.
    d.progress = juce::jlimit (0.0f, 1.0f, d.progress);
    d.help = s == Looper::idle        ? "Press Record, play your part, press again to close the loop."
             : s == Looper::recording ? "The loop length is set when you close it (max 60 s)."
                                      : "Overdub layers on top. Stop keeps the loop; Clear erases it.";
    return d;
}

void LooperCard::paint (juce::Graphics& g)
{
    // This override replaces the base paint, so it has to draw the frame itself, which also places
    // the close box that mouseUp tests.
    paintFrame (g);
    const auto d = display();
    const int w = getWidth() - 40;

    g.setFont (editorFont (26.0f, juce::Font::bold));
    g.setColour (d.colour);
    g.drawText (d.word, 20, 50, w, 34, juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white);
    g.drawText (d.time, 20, 50, w, 34, juce::Justification::centredRight, true);

    g.setColour (Palette::outline);
    g.fillRoundedRectangle (20.0f, 104.0f, (float) w, 12.0f, 6.0f);
    g.setColour (d.colour);
    // At least 12 wide, twice the corner radius, so a tiny share still draws as a round dot.
    g.fillRoundedRectangle (20.0f, 104.0f, juce::jmax (12.0f, (float) w * d.progress), 12.0f, 6.0f);

    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f));
    g.drawFittedText (d.help, 20, 126, w, 32, juce::Justification::centredLeft, 2);
}

void LooperCard::resized()
{
    // 70 is the two side margins of 20 plus three gaps of 10. A card 470 wide gets buttons of 100
    // at x = 20, 130, 240 and 350.
    const int width = (getWidth() - 70) / 4;
    int x = 20;
    for (auto* button : { &recordButton, &playButton, &stopButton, &clearButton })
    {
        button->setBounds (x, getHeight() - 66, width, 44);
        x += width + 10;
    }
}
} // namespace editorCards
