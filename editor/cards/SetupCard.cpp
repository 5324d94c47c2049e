/*
 * Runs a three-page guide with one set of widgets, which refreshStep shows, hides and rewords for
 * the page number held in step. initialise must come before any button press, because the handlers
 * use the processor pointer it stores. Back and Next change step and then call refreshStep, which
 * also samples the input level, so the level shown is as old as the last call. On the last page
 * Next goes to finish, which writes the record file, hides the card and calls onFinished.
 */
#include "editor/cards/SetupCard.h"

#include "editor/Palette.h"
#include "editor/cards/SetupState.h"
#include "editor/looks/EditorFont.h"
#include "processor/HarmosineProcessor.h"

#include <cmath>

namespace editorCards
{
SetupCard::SetupCard() = default;

void SetupCard::initialise (HarmosineProcessor& processorToUse)
{
    processor = &processorToUse;
    title = "QUICK SETUP";
    setTitle ("Guitar setup guide");

    for (auto* label : { &headingLabel, &bodyLabel, &statusLabel })
    {
        label->setColour (juce::Label::textColourId, Palette::text);
        label->setFont (editorFont (18.0f));
        label->setJustificationType (juce::Justification::topLeft);
        addAndMakeVisible (*label);
    }
    headingLabel.setFont (editorFont (28.0f, juce::Font::bold));

    for (auto* button : { &chooseInterfaceButton, &enableInputButton, &nextButton, &backButton, &notNowButton })
        addAndMakeVisible (*button);

    chooseInterfaceButton.onClick = [this]
    {
        // Another interface may be chosen here, so an earlier successful level check no longer
        // counts and the input has to be heard again.
        inputChecked = false;
        if (processor->onShowAudioSettings != nullptr)
            processor->onShowAudioSettings();
    };
    enableInputButton.onClick = [this]
    {
        if (processor->onSetInputMuted != nullptr)
            processor->onSetInputMuted (false);
        refreshStep();
    };
    backButton.onClick = [this]
    {
        // step indexes the headings array, so it has to stay within 0..2; this floor and the test
        // in Next hold the two ends.
        step = juce::jmax (step - 1, 0);
        refreshStep();
    };
    nextButton.onClick = [this]
    {
        if (step < 2)
        {
            ++step;
            refreshStep();
        }
        else
            finish();
    };
    // Putting the guide off writes no record and does not call onFinished, unlike finish.
    notNowButton.onClick = [this] { setVisible (false); };
    onClose = [this] { setVisible (false); };

    refreshStep();
}

void SetupCard::restart()
{
    step = 0;
    inputChecked = false;
    refreshStep();
}

void SetupCard::refreshStep()
{
    // Until initialise has stored the processor, restart only resets its fields and this call
    // changes nothing on screen.
    if (processor == nullptr)
        return;

    static const char* const headings[] = { "1. Connect your guitar", "2. Check your input", "3. Learn your guitar" };
    headingLabel.setText (headings[step], juce::dontSendNotification);

    const bool hostHasSettings = processor->onShowAudioSettings != nullptr;
    juce::String body;
    if (step == 0)
        body = hostHasSettings
                   ? "Connect your interface and headphones. Choose its input and output in Audio Settings, then return here."
                   : "Choose your guitar input and headphones in your DAW's audio settings. Your host controls the audio interface.";
    else if (step == 1)
        body = "Use headphones before enabling live input. Play your loudest notes and adjust the interface gain so the signal stays below clipping.";
    else
        body = "Select a song tone, then use Learn my guitar. Play low, middle and high notes; press Finish & match when ready. Your calibration is reused across song tones this session.";
    bodyLabel.setText (body, juce::dontSendNotification);

    chooseInterfaceButton.setVisible (step == 0 && hostHasSettings);

    // Without a mute hook the input counts as live, so the muted text and the enable button stay
    // away.
    const bool muted = processor->onGetInputMuted != nullptr && processor->onGetInputMuted();
    enableInputButton.setVisible (step == 1 && muted);
    enableInputButton.setEnabled (processor->onSetInputMuted != nullptr);

    // Read once, so that the check, the status text and the Next button all judge the same value.
    const float peak = processor->inputPeak.load();
    // The flag latches: a peak of 0.3 sets it, and when the string dies away to 0 Next stays
    // available. Silence, clipping and a muted input never set it.
    if (step == 1 && ! muted && peak >= 0.001f && peak < 0.99f)
        inputChecked = true;
    statusLabel.setVisible (step == 1);

    // Levels between the two limits are shown in decibels: a peak of 0.5 gives 20 * log10 (0.5),
    // shown as -6.0 dB.
    juce::String status;
    if (muted)
        status = "Live input is muted. Enable it after connecting headphones.";
    else if (peak >= 0.99f)
        status = "Input is clipping - lower your interface gain.";
    else if (peak < 0.001f)
        status = inputChecked ? "Input checked. Continue when ready." : "No guitar signal yet. Check your cable and selected input.";
    else
        status = "Input detected: " + juce::String (juce::jmax (20.0f * std::log10 (peak), -60.0f), 1) + " dB";
    statusLabel.setText (status, juce::dontSendNotification);

    nextButton.setButtonText (step == 2 ? "Start Learn" : "Next");
    // Learning must be idle (state 0) on every page. The second page also wants a live input that
    // has been heard and is not clipping at this moment, so a clip blocks Next even after the flag
    // is set.
    nextButton.setEnabled (processor->learnState.load() == 0 && (step != 1 || (! muted && peak < 0.99f && inputChecked)));
    backButton.setEnabled (step > 0);

    resized();
}

void SetupCard::resized()
{
    const int w = getWidth(), h = getHeight();
    headingLabel.setBounds (36, 64, w - 72, 44);
    bodyLabel.setBounds (36, 124, w - 72, 112);
    // The status label and the interface button share this area; they can overlap because one
    // shows only on page two and the other only on page one.
    statusLabel.setBounds (36, 248, w - 72, 50);
    chooseInterfaceButton.setBounds (36, 252, 260, 42);
    enableInputButton.setBounds (36, 310, 280, 42);
    backButton.setBounds (36, h - 66, 100, 40);
    notNowButton.setBounds (152, h - 66, 120, 40);
    nextButton.setBounds (w - 236, h - 66, 200, 40);
}

void SetupCard::finish()
{
    const auto file = setupState::file();
    // A failure to write is silent: the guide simply opens again at the next start.
    if (file.getParentDirectory().createDirectory().wasOk())
        file.replaceWithText (setupState::finished, false, false, "\r\n");
    setVisible (false);
    if (onFinished != nullptr)
        onFinished();
}
} // namespace editorCards
