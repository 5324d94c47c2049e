/*
 * Turns clicks, menu picks and typed text into processor calls, parameter writes and changes of
 * the visible section. installHandlers ties the controls to short lambdas that capture the editor,
 * and the longer actions sit in the methods below it, some reached from several controls. Tempo,
 * slot count and the eq parameters named here go through writeParameter, which wraps each write in
 * a host gesture. Actions the processor may refuse, such as switching amp mode, are tried first,
 * and the editor's own state follows only on success.
 */
#include "editor/HarmosineEditor.h"

#include "editor/EditorText.h"
#include "editor/cards/SetupState.h"

#include <cmath>

// The controls' handlers, installed once by the constructor, and the small operations
// they share.

void HarmosineEditor::installHandlers()
{
    tempoLabel.onTextChange = [this] { applyTypedTempo(); };
    tempoDown.onClick = [this] { stepTempo (-1); };
    tempoUp.onClick = [this] { stepTempo (1); };

    metronomeButton.onClick = [this]
    {
        metronomeCard.setVisible (! metronomeCard.isVisible());
        if (metronomeCard.isVisible())
            metronomeCard.toFront (false);
    };
    metronomeOn.button.onClick = [this]
    {
        // Only switching on asks for a reset; switching off leaves the flag as it is.
        if (metronomeOn.button.getToggleState())
            processor.metronomeResetRequested.store (true);
    };
    metronomeCard.onClose = [this] { metronomeCard.setVisible (false); };

    tunerTab.onClick = [this] { toggleCard (tunerCard, tunerTab); };
    looperTab.onClick = [this] { toggleCard (looperCard, looperTab); };
    tunerCard.onClose = [this]
    {
        tunerCard.setVisible (false);
        // Sending a notification would count as a click, and toggleCard, finding the card already
        // hidden, would show it again.
        tunerTab.setToggleState (false, juce::dontSendNotification);
        repaint();
    };
    looperCard.onClose = [this]
    {
        looperCard.setVisible (false);
        looperTab.setToggleState (false, juce::dontSendNotification);
        repaint();
    };

    const std::pair<juce::TextButton*, Looper::Command> looperCommands[] {
        { &looperCard.recordButton, Looper::record }, { &looperCard.playButton, Looper::play },
        { &looperCard.stopButton, Looper::stop }, { &looperCard.clearButton, Looper::clear }
    };
    // The command is copied into each handler because the table is gone once installation returns.
    for (auto [button, command] : looperCommands)
        button->onClick = [this, command = command] { processor.postLooperCommand (command); };

    favouriteStar.onClick = [this]
    {
        // Loaded once, so the favourite is read and written for the same tone even if the current
        // tone changes in between.
        const int tone = processor.currentTone.load();
        processor.setFavoriteTone (tone, ! processor.isFavoriteTone (tone));
        timerCallback();
    };

    chooseSongButton.onClick = [this] { showSongMenu(); };
    learnButton.onClick = [this]
    {
        // The Match section is brought up before learning is toggled, so the capture's progress
        // has its page on screen.
        if (section != 0)
            setSection (0);
        processor.toggleLearn();
        timerCallback();
    };
    cancelButton.onClick = [this]
    {
        processor.cancelLearning();
        timerCallback();
    };
    clearMatchButton.onClick = [this]
    {
        processor.clearCalibration();
        timerCallback();
    };

    routingButton.onClick = [this] { showRouting(); };
    accountButton.onClick = [this]
    {
        accountCard.setVisible (! accountCard.isVisible());
        if (accountCard.isVisible())
        {
            tunerCard.setVisible (false);
            looperCard.setVisible (false);
            accountCard.toFront (false);
            processor.connection.requestHealthCheck();
            accountCard.refresh();
        }
        repaint();
    };
    accountCard.onClose = [this]
    {
        accountCard.setVisible (false);
        repaint();
    };

    // A mode switch the processor refuses (while learning) leaves the editor as it is; the
    // status line shows why at the next tick.
    const auto switchMode = [this] (bool on)
    {
        if (! processor.setAmpMode (on))
            return;
        // Set only after the processor has accepted the switch, so this copy cannot run ahead of
        // it.
        cachedAmpMode = on;
        setSection (3);
    };
    homeButton.onClick = [this, switchMode] { switchMode (! processor.ampMode.load()); };
    songTonesButton.onClick = [switchMode] { switchMode (false); };
    ampStudioButton.onClick = [switchMode] { switchMode (true); };

    partBox.onChange = [this]
    {
        // Item ids are the tone index plus one, because a combo box uses id 0 for no selection: id
        // 5 chooses tone 4. In amp mode a change of this box is ignored.
        const int id = partBox.getSelectedId();
        if (! processor.ampMode.load() && id > 0) // choosing refuses while learning
            chooseTone (id - 1);
    };

    presetBox.onChange = [this] { loadSelectedPreset(); };
    savePresetButton.onClick = [this] { showSavePresetDialog(); };

    matchTab.onClick = [this] { setSection (0); };
    toneTab.onClick = [this] { setSection (3); };
    for (int i = 0; i < studioButtonCount; ++i)
        studioButtons[(size_t) i].onClick = [this, i] { setSection (studioSections[(size_t) i]); };

    ampModelBox.onChange = [this]
    {
        const int id = ampModelBox.getSelectedId();
        // Ids are one above the model index, so id 3 selects model 2; id 101 is the exception and
        // is passed on unchanged.
        processor.selectAmpModel (id == 101 ? 101 : id - 1);
        setSection (section);
    };
    previousAmp.onClick = [this] { stepAmpModel (-1); };
    nextAmp.onClick = [this] { stepAmpModel (1); };

    setupCard.onFinished = [this]
    {
        // Amp mode is left before section 0 is shown and learning toggled. The direct
        // timerCallback then brings the display up to date without waiting for a tick.
        if (processor.ampMode.load())
            processor.setAmpMode (false);
        cachedAmpMode = false;
        setSection (0);
        processor.toggleLearn();
        timerCallback();
        takeKeyboardFocus();
    };
    gateToggle.button.onClick = [this]
    {
        refreshGateText();
        timerCallback();
    };
    transpose.slider.onValueChange = [this] { repaint(); };
    for (auto& fader : faders)
        fader.slider.onValueChange = [this] { outputEqView.repaint(); };
    resetEqButton.onClick = [this]
    {
        for (auto& fader : faders)
            fader.slider.setValue (0.0, juce::sendNotificationAsync);
        for (const char* legacy : { "eq90", "eq250", "eq750", "eq2200", "eq6500" })
            writeParameter (legacy, 0.0f);
        outputEqView.repaint();
        repaint();
    };

    // The processor refuses swaps off the board's ends; the board is rebuilt either way.
    for (int p = 0; p < pedalPositions; ++p)
    {
        moveButtons[(size_t) p].earlier.onClick = [this, p]
        {
            processor.swapPedalSlots (p, p - 1);
            setSection (section);
        };
        moveButtons[(size_t) p].later.onClick = [this, p]
        {
            processor.swapPedalSlots (p, p + 1);
            setSection (section);
        };
    }
    addSlotButton.onClick = [this]
    {
        const int n = visiblePedalSlotCount();
        // A count of 11 can still grow to 12; from 12 on the button does nothing.
        if (isBusy() || n > 11)
            return;
        writeParameter ("pedalSlotCount", (float) (n + 1));
        setSection (section);
        // Slots are 286 pixels apart, so 286 * n is the new slot's left edge and 858 leaves three
        // slots in front of it. With n = 5 the view moves to 1430 - 858 = 572; up to n = 3 it
        // stays at 0.
        pedalViewport.setViewPosition (juce::jmax (0, 286 * n - 858), 0);
    };
}

void HarmosineEditor::writeParameter (const juce::String& id, float plainValue)
{
    // An id that has no parameter is skipped without effect.
    auto* p = parameter (id);
    if (p == nullptr)
        return;
    // The begin and end calls must stay paired around the write, so that a host recording
    // automation sees one finished edit. The value arrives in the parameter's own units, and
    // convertTo0to1 snaps it to the legal range before normalising it.
    p->beginChangeGesture();
    p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    p->endChangeGesture();
}

double HarmosineEditor::effectiveBpm() const
{
    // Zero or less means that the host gives no tempo, and the editor's own globalBpm is used.
    const double host = processor.hostBpm.load();
    return host > 0.0 ? host : (double) processor.getParameterValue ("globalBpm");
}

// With a notification the label would run applyTypedTempo, which itself ends by coming back here.
void HarmosineEditor::refreshTempoLabel() { tempoLabel.setText (tempoText (effectiveBpm()), juce::dontSendNotification); }

void HarmosineEditor::applyTypedTempo()
{
    const auto typed = tempoLabel.getText().trim();
    // Digits and at most one dot pass, so signs and exponents are rejected. Both searches return
    // -1 when there is no dot, which also counts as equal; "12.5.1" fails because they return 2
    // and 4.
    const bool wellFormed = typed.isNotEmpty() && typed.containsOnly ("0123456789.")
                            && typed.indexOfChar ('.') == typed.lastIndexOfChar ('.');
    const double bpm = typed.getDoubleValue();
    // Typing has no effect while the host sets the tempo. Refused text is not kept either, since
    // the refresh below puts the effective tempo back in the label.
    if (processor.hostBpm.load() <= 0.0f && wellFormed && std::isfinite (bpm) && bpm >= 30.0 && bpm <= 300.0)
        writeParameter ("globalBpm", (float) bpm);
    refreshTempoLabel();
}

void HarmosineEditor::stepTempo (int step)
{
    if (processor.hostBpm.load() > 0.0f)
        return;
    const double x = processor.getParameterValue ("globalBpm");
    // Each step lands on the next whole number instead of keeping a fraction: 120.5 goes up to 121
    // or down to 120, while 120 goes to 121 or 119.
    const double stepped = step > 0 ? std::floor (x) + 1.0 : std::ceil (x) - 1.0;
    writeParameter ("globalBpm", (float) juce::jlimit (30.0, 300.0, stepped));
    refreshTempoLabel();
}

void HarmosineEditor::toggleCard (juce::Component& card, juce::Button& tab)
{
    accountCard.setVisible (false);
    // Read before both cards are hidden. Afterwards it would be false in every case, and clicking
    // the tab of an open card would reopen it instead of closing it.
    const bool wasShown = card.isVisible();
    tunerCard.setVisible (false);
    looperCard.setVisible (false);
    tunerTab.setToggleState (false, juce::dontSendNotification);
    looperTab.setToggleState (false, juce::dontSendNotification);
    if (! wasShown)
    {
        card.setVisible (true);
        tab.setToggleState (true, juce::dontSendNotification);
        card.toFront (false);
    }
    repaint();
}

void HarmosineEditor::stepAmpModel (int step)
{
    const int n = ampModelBox.getNumItems();
    if (n == 0 || isBusy())
        return;
    // The added 2 * n keeps b from going negative during the search, where % would give a negative
    // index. With n = 5, item 0 selected and a step of -1, b starts at 9 and c is 4, the last
    // item.
    int b = ampModelBox.getSelectedItemIndex() + 2 * n + step;
    // Disabled items are passed over. The last of the n tries comes back to the item selected at
    // the start, so the search ends even when no other item is enabled.
    for (int tries = 0; tries < n; ++tries, b += step)
    {
        const int c = b % n;
        if (ampModelBox.isItemEnabled (ampModelBox.getItemId (c)))
        {
            // The notification runs ampModelBox.onChange, which is what passes the new model to
            // the processor.
            ampModelBox.setSelectedItemIndex (c, juce::sendNotificationAsync);
            return;
        }
    }
}

void HarmosineEditor::chooseTone (int tone)
{
    if (isBusy())
        return;
    // A refused mode switch stops here, before the tone, the section or the cached mode has
    // changed.
    if (processor.ampMode.load() && ! processor.setAmpMode (false))
        return;
    if (tone != processor.currentTone.load())
        processor.selectTone (tone);
    cachedAmpMode = false;
    setSection (3);
    refreshPartChoices();
    sidebar.refresh (false);
}

// Switching the gate does not move the knob, so its text has to be rebuilt explicitly.
void HarmosineEditor::refreshGateText() { knobs[gateKnob].slider.updateText(); }

//==============================================================================
void HarmosineEditor::openSetupGuide()
{
    setupCard.restart();
    setupCard.setVisible (true);
    setupCard.toFront (false);
}

void HarmosineEditor::checkFirstRunGuide()
{
    // Returning before the flag is set lets a later call try again once the editor is on screen.
    if (firstRunDone || ! isShowing() || processor.onShowAudioSettings == nullptr)
        return;
    firstRunDone = true;
    juce::MemoryBlock content;
    setupState::file().loadFileAsData (content);
    if (setupState::readGuideVersion (content.getData(), content.getSize()) <= 0)
        openSetupGuide();
}

juce::PopupMenu HarmosineEditor::buildRoutingMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Guitar input");
    // The input choices stay listed but cannot be picked while the editor is busy.
    const bool idle = ! isBusy();
    const int selected = sourceBox.box.getSelectedId();
    const char* const inputs[] { "Input 1 / left", "Input 2 / right", "Stereo input" };
    for (int id = 1; id <= 3; ++id)
        menu.addItem (id, inputs[id - 1], idle, selected == id);
    if (processor.onShowAudioSettings != nullptr)
    {
        menu.addSeparator();
        menu.addItem (10, "Audio interface settings...");
        // Without a callback to ask, the input is taken as not muted and the item offers to mute
        // it.
        const bool muted = processor.onGetInputMuted != nullptr && processor.onGetInputMuted();
        menu.addItem (11, muted ? "Enable guitar input (use headphones)" : "Mute guitar input");
    }
    menu.addSeparator();
    menu.addItem (12, "Guitar setup guide...");
    return menu;
}

void HarmosineEditor::showRouting()
{
    // The menu returns at once and answers later, when the editor may already be deleted; the safe
    // pointer is then null and the choice is dropped.
    juce::Component::SafePointer<HarmosineEditor> safe (this);
    buildRoutingMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&routingButton),
                                      [safe] (int result)
                                      {
                                          if (safe == nullptr)
                                              return;
                                          safe->applyRoutingChoice (result);
                                          safe->takeKeyboardFocus();
                                      });
}

void HarmosineEditor::applyRoutingChoice (int result)
{
    // The numbers are the item ids given in buildRoutingMenu and must change together with them. A
    // dismissed menu gives 0, which matches no branch. For 11 the current state is inverted, or
    // the input is muted if that state cannot be asked.
    if (result >= 1 && result <= 3)
        sourceBox.box.setSelectedId (result, juce::sendNotificationSync);
    else if (result == 10 && processor.onShowAudioSettings != nullptr)
        processor.onShowAudioSettings();
    else if (result == 11 && processor.onSetInputMuted != nullptr)
        processor.onSetInputMuted (processor.onGetInputMuted != nullptr ? ! processor.onGetInputMuted() : true);
    else if (result == 12)
        openSetupGuide();
}
