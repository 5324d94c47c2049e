/*
 * Copies the processor's state into the controls on a timer. Each tick tends to focus and open
 * cards first, then asks detectChanges whether the page itself is out of date. If so, setSection
 * is called and the rest waits for the next tick; otherwise the curves, the status line and the
 * enabled states are refreshed and the editor is repainted. Changes are found by comparing with
 * cached copies such as cachedAmpMode and learnArmed. Enabling goes from broad to narrow: later
 * lines overrule earlier ones, so their order matters.
 */
#include "editor/HarmosineEditor.h"

#include "editor/AmpFace.h"
#include "editor/EditorText.h"
#include "library/ReleaseCatalog.h"
#include "processor/ParameterLayout.h"

// The poll: the editor never hears from the processor, it looks every tick (15 Hz, 30 Hz
// while a capture is armed or running) and follows.

void HarmosineEditor::timerCallback()
{
    // A closed dialog or menu leaves the focus nowhere while the window still has the
    // system's; the shortcuts need it back here.
    if (getCurrentlyFocusedComponent() == nullptr && isShowing())
        if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
            grabKeyboardFocus();

    checkFirstRunGuide();
    if (setupCard.isVisible())
        setupCard.refreshStep();

    // Mirrors the other toggle without a notification, so the copy doesn't set off a click of its
    // own.
    metronomeButton.setToggleState (metronomeOn.button.getToggleState(), juce::dontSendNotification);

    // The number of slots shown on this page has changed, so the page is set up again.
    if (section == 5 && visiblePedalSlotCount() != visiblePedalSlots)
    {
        setSection (5);
        return;
    }

    if (accountCard.isVisible())
        accountCard.refresh();
    sidebar.refresh (false);
    refreshPartChoices();

    if (detectChanges())
        return;

    const int state = processor.learnState.load();
    const bool armed = state == 1 || state == 2;
    // Acts on the change alone: startTimerHz restarts the timer. The display begins at -60 so that
    // the curve rises from the bottom.
    if (armed != learnArmed)
    {
        startTimerHz (armed ? 30 : 15);
        if (armed)
            liveDisplay.fill (-60.0f);
        learnArmed = armed;
    }
    // Works on the curve fetched in the previous tick and closes 35% of the gap each time: from
    // -60 towards -20 it goes to -46, then -36.9.
    if (armed && liveCurve.valid)
        for (int i = 0; i < profileBandCount; ++i)
            liveDisplay[(size_t) i] += (liveCurve.linked[(size_t) i] - liveDisplay[(size_t) i]) * 0.35f;

    referenceCurve = processor.getReferenceCurve();
    liveCurve = processor.getLiveCurve();
    processor.getMatchEqDisplay (matchEqDisplay.data());

    updateStatusLine();
    const bool busy = state != 0;
    updateControlStates (busy);

    if (tunerCard.isVisible())
        updateTuner();
    if (looperCard.isVisible())
        looperCard.refresh();

    for (auto* b : { &matchTab, &routingButton, &tunerTab, &looperTab })
        b->setEnabled (! busy);
    const bool gateOn = gateToggle.button.getToggleState();
    // Must come after updateControlStates, which enables this knob without looking at the gate
    // switch.
    knobs[gateKnob].slider.setEnabled (! busy && gateOn);
    refreshGateText();
    gateToggle.button.setEnabled (! busy);

    if (! cachedAmpMode)
        knobs[amountKnob].slider.setVisible (processor.matchValid.load());

    repaint();
}

// Returns true once it has called setSection, and the caller then ends its tick. The first
// difference found wins; others are left for later ticks.
bool HarmosineEditor::detectChanges()
{
    // Starts at 1; the "pedal" parameter is compared separately below.
    for (int p = 1; p < pedalPositions; ++p)
        if ((int) processor.getParameterValue (pedalSlotParameterId (p, "Type")) != pedalSlots[(size_t) p].boundType)
        {
            setSection (section);
            return true;
        }
    const bool amp = processor.ampMode.load();
    if (amp != cachedAmpMode)
    {
        // Stored so that the next tick doesn't see the same change again.
        cachedAmpMode = amp;
        setSection (3);
        return true;
    }
    // Nothing in this method updates these three copies, so the test holds on each tick until they
    // are brought up to date elsewhere.
    if (processor.ampVoice.load() != cachedAmpVoice || (int) processor.getParameterValue ("amp") != cachedAmpModel
        || (int) processor.getParameterValue ("pedal") != cachedPedalType)
    {
        setSection (section);
        return true;
    }
    return false;
}

void HarmosineEditor::updateStatusLine()
{
    auto text = statusDisplayText (processor.getStatusText());
    // Outside amp mode the learning hint is dropped while there is no match; the learn button
    // already offers it.
    if (! cachedAmpMode && ! processor.matchValid.load() && text == "Use Learn my guitar to calibrate EQ Match.")
        text = {};
    // A text naming an amp or a tone before " selected." names the current section instead.
    if (! cachedAmpMode && text.contains (" selected."))
        text = sectionLabel (processor.currentTone.load()) + text.fromFirstOccurrenceOf (" selected.", true, false);
    statusLine.setText (text, juce::dontSendNotification);
}

// busy means any learning state other than 0. Most controls are locked then, while the learn and
// cancel buttons follow their own rules.
void HarmosineEditor::updateControlStates (bool busy)
{
    const bool amp = cachedAmpMode;
    const int s = section;
    const bool hostTempo = processor.hostBpm.load() > 0.0f;
    const bool fullRig = fullRigAmp (cachedAmpModel);

    homeButton.setEnabled (! busy);
    ampModelBox.setEnabled (! busy);
    effectsCard.refresh (busy, (float) effectiveBpm(), hostTempo);

    // A tempo from the host takes precedence, so manual entry is locked while there is one.
    for (auto* c : std::initializer_list<juce::Component*> { &tempoLabel, &tempoDown, &tempoUp })
        c->setEnabled (! busy && ! hostTempo);
    // Refreshing during an edit would overwrite what the user is typing.
    if (! tempoLabel.isBeingEdited())
        refreshTempoLabel();

    transpose.slider.setEnabled (! busy);
    outputEqView.setEnabled (! busy);
    if (outputEqView.isVisible())
        outputEqView.repaint();
    for (auto* c : std::initializer_list<juce::Component*> { &songTonesButton, &ampStudioButton, &previousAmp, &nextAmp })
        c->setEnabled (! busy);
    for (auto& b : studioButtons)
        b.setEnabled (! busy);

    const bool favourite = processor.isFavoriteTone (processor.currentTone.load());
    favouriteStar.setButtonText (juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)));
    favouriteStar.setToggleState (favourite, juce::dontSendNotification);
    favouriteStar.setTitle (favourite ? "Remove current tone from favorites" : "Favorite current tone");
    favouriteStar.setTooltip ("Save this specific tone for quick access in Browse tones / Favorites.");
    favouriteStar.setVisible (! amp);

    for (auto* c : std::initializer_list<juce::Component*> { &tightKnob.slider, &ampOutputKnob.slider, &valveBox.box })
        c->setEnabled (! busy && amp);
    const bool heavyMetal = isHeavyMetalVoice (amp, cachedAmpModel, processor.ampVoice.load());
    // Ids are the model number plus one, so model 0 is id 1; the heavy metal voice has its own
    // entry, 101.
    ampModelBox.setSelectedId (heavyMetal ? 101 : cachedAmpModel + 1, juce::dontSendNotification);

    // The learn buttons from one read of the learning, so they never mix two of its states.
    const auto learn = processor.getLearnDisplay();
    const bool listening = learn.state == 1 || learn.state == 2;
    learnButton.setButtonText (listening          ? "Finish & match"
                               : learn.state != 0 ? "Calculating..."
                               : learn.matchValid ? "Learn again"
                                                  : "Learn my guitar");
    // States 3 to 5 lock the button. In 1 and 2 it stays usable, because it then finishes the
    // capture.
    learnButton.setEnabled (learn.state < 3 || learn.state > 5);
    cancelButton.setVisible (s == 0 && listening);
    clearMatchButton.setEnabled (learn.state == 0 && (learn.matchValid || learn.cachedPerformance));
    chooseSongButton.setEnabled (! busy);

    cabBox.box.setEnabled (s == 4 && ! busy && ! fullRig);
    sourceBox.box.setEnabled (amp && ! busy);
    outputModeBox.box.setEnabled (! busy);
    pedalSlots[0].type.box.setEnabled ((ampPage || s == 5) && ! busy);
    ampToggle.button.setEnabled (ampPage && ! busy);
    cabinetToggle.button.setEnabled (s == 4 && ! busy && ! fullRig);

    const bool studioUsable = amp && s == 4 && ! busy && ! fullRig && cabinetToggle.button.getToggleState();
    micStudio.refreshEnablement (studioUsable);
    micPad.setCabinetImage (hsAudio::cabinetPicture (cachedAmpModel, (int) processor.getParameterValue ("cab")));
    // The pad needs everything the mic studio needs and the mic mode switched on as well.
    const bool padUsable = studioUsable && processor.getParameterValue ("cabMicMode") > 0.5f;
    if (micPad.isEnabled() != padUsable)
    {
        micPad.setEnabled (padUsable);
        micPad.repaint();
    }

    refreshPedalSlots();
    // Adding stops once 12 slots are visible.
    addSlotButton.setEnabled (! busy && visiblePedalSlots <= 11);
    pedalCanvas.repaint();
    enablePedalBoard (busy);

    for (auto& fader : faders)
        fader.slider.setEnabled (! busy);
    resetEqButton.setEnabled (! busy);

    const int mode = outputModeBox.box.getSelectedId();
    // Output, gate, amount and doubler work on every page, reverb needs amp mode, and input and
    // link are also open in section 1. ampPage opens them all.
    for (int k = 0; k < knobCount; ++k)
        knobs[(size_t) k].slider.setEnabled (! busy
                                             && (k == outputKnob || k == gateKnob || k == amountKnob || k == doublerKnob
                                                 || (k == reverbKnob && amp) || ampPage
                                                 || ((k == inputKnob || k == linkKnob) && s == 1)));
    // These two lines overrule the loop and must stay after it: link needs section 1 and mode 3,
    // and the doubler is off in mode 1.
    knobs[linkKnob].slider.setEnabled (s == 1 && ! busy && mode == 3);
    knobs[doublerKnob].slider.setEnabled (! busy && mode != 1);
}
