/*
 * Drives the editor's controls and checks what reaches the processor, and the reverse: state put
 * into the processor and then shown by the editor. Tests work through clicks, synchronous
 * notifications or direct handler calls. Where the editor has to notice a processor change by
 * itself, a tick comes between the change and the check. The learnState, ampMode and hostBpm
 * values are stored directly to set up a situation without audio or a host. GestureProbe watches a
 * parameter to show that an automation gesture, once begun, is also ended.
 */
#include "support/EditorFixture.h"
#include "support/Gestures.h"

#include "library/ReleaseCatalog.h"
#include "processor/ParameterLayout.h"

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class EditorControls : public EditorFixture
{
};

// Checks the parameter and the label together, because a refused entry must leave the old value
// and also replace the bad text with it.
TEST_F (EditorControls, TypedTempoIsAppliedOnlyWhenWellFormedAndInRange)
{
    struct TypedCase
    {
        const char* typed;
        float expected;
        const char* shown;
    };
    // The rows run in order on one editor, so a refused row expects what the row before it left.
    // 300.1 keeps 98.5 instead of being cut to 300, and -50 expects the 30 already set. The ends
    // of the range, such as 30, are accepted, and spaces around a number are ignored.
    const TypedCase cases[] { { "98.5", 98.5f, "98.5" },    { "98.5.1", 98.5f, "98.5" }, { "abc", 98.5f, "98.5" },
                              { "29.9", 98.5f, "98.5" },    { "300.1", 98.5f, "98.5" },  { "", 98.5f, "98.5" },
                              { " 120 ", 120.0f, "120" },   { "30", 30.0f, "30" },       { "-50", 30.0f, "30" } };
    for (const auto& c : cases)
    {
        editor->tempoLabel.setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value ("globalBpm"), c.expected) << c.typed;
        EXPECT_EQ (editor->tempoLabel.getText(), c.shown) << c.typed;
    }
    // With a host tempo present, typing 100 leaves the parameter at the 30 from the last row, and
    // the label goes back to the host's 140.
    processor.hostBpm.store (140.0f);
    editor->tempoLabel.setText ("100", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("globalBpm"), 30.0f) << "the host's tempo wins";
    EXPECT_EQ (editor->tempoLabel.getText(), "140");
    tick();
    EXPECT_FALSE (editor->tempoUp.isEnabled());
}

TEST_F (EditorControls, TempoButtonsStepToWholeBeatsWithinTheRange)
{
    struct StepCase
    {
        float from;
        bool up;
        float expected;
    };
    // A step goes to the next whole beat, not by a full beat: 120.4 gives 121 upwards and 120
    // downwards, while 120.0 gives 121. At 300 and 30 the value stays, and 299.5 stops at 300.
    const StepCase cases[] { { 120.4f, true, 121.0f }, { 120.4f, false, 120.0f }, { 120.0f, true, 121.0f },
                             { 300.0f, true, 300.0f }, { 30.0f, false, 30.0f },   { 299.5f, true, 300.0f } };
    // One probe serves all rows. Only the open count is checked, which must be back at 0 after
    // each click, including clicks that cannot move the value.
    GestureProbe gestures (*processor.parameters.getParameter ("globalBpm"));
    for (const auto& c : cases)
    {
        setValue ("globalBpm", c.from);
        click ((c.up ? editor->tempoUp : editor->tempoDown));
        EXPECT_NEAR (value ("globalBpm"), c.expected, 1.0e-3f) << c.from << (c.up ? " up" : " down");
        EXPECT_EQ (gestures.open, 0);
    }
    // There is no tick between storing the host tempo and the click, so the refusal is tested
    // without waiting for the editor to disable the button.
    processor.hostBpm.store (90.0f);
    setValue ("globalBpm", 120.0f);
    click (editor->tempoUp);
    EXPECT_FLOAT_EQ (value ("globalBpm"), 120.0f);
}

// One long run through the handlers, in which the later parts build on the state left by the
// earlier ones. Moving a block can change what the following ones start from.
TEST_F (EditorControls, HandlersReachTheirCommands)
{
    // Each click, and what the processor holds afterwards.
    click (editor->looperTab);
    const std::pair<juce::Button*, int> looper[] { { &editor->looperCard.recordButton, 1 }, { &editor->looperCard.playButton, 2 },
                                                   { &editor->looperCard.stopButton, 3 }, { &editor->looperCard.clearButton, 4 } };
    for (auto [button, command] : looper)
    {
        // Enabled by hand, so that each command is tested whatever the looper's current state
        // would allow.
        button->setEnabled (true);
        click (*button);
        EXPECT_EQ (processor.looperCommand.load(), command);
    }

    click (editor->metronomeButton);
    EXPECT_TRUE (editor->metronomeCard.isVisible());
    click (editor->metronomeOn.button);
    EXPECT_GT (value ("metronomeOn"), 0.5f);
    EXPECT_TRUE (processor.metronomeResetRequested.load());
    tick();
    EXPECT_TRUE (editor->metronomeButton.getToggleState()) << "the button follows the metronome";

    // The equaliser's reset: the ten faders through their attachments, the five legacy
    // bands as one gesture each.
    enterAmpMode();
    click (editor->studioButtons[4]);
    // Both kinds of band are moved off zero first, or the reset would have nothing to show. The
    // probe is made after that, so it sees only the reset.
    setValue ("gEq1000", 6.0f);
    setValue ("eq750", -4.0f);
    GestureProbe legacyGestures (*processor.parameters.getParameter ("eq750"));
    click (editor->resetEqButton);
    // Gives the message loop time to run before the values are read.
    pump (50);
    EXPECT_NEAR (value ("gEq1000"), 0.0f, 1.0e-4f);
    EXPECT_NEAR (value ("eq750"), 0.0f, 1.0e-4f);
    EXPECT_EQ (legacyGestures.open, 0);

    // Adding the fifth pedal slot shows it and scrolls the board to it.
    click (editor->studioButtons[0]);
    click (editor->addSlotButton);
    EXPECT_FLOAT_EQ (value ("pedalSlotCount"), 5.0f);
    EXPECT_EQ (editor->visiblePedalSlots, 5);
    // Slots repeat every 286 pixels with a gap of 12 and none after the last: 5 * 286 - 12 = 1418,
    // so a slot is 274 wide. Scrolling by 286 puts the second slot at the left edge.
    EXPECT_EQ (editor->pedalCanvas.getWidth(), 5 * 286 - 12);
    EXPECT_EQ (editor->pedalViewport.getViewPositionX(), 286);

    // The mode, amp, pedal-order and part controls, one step after another from here: what
    // each does, and what the processor and the editor hold afterwards.
    const auto slotType = [this] (int position) { return (int) value (pedalSlotParameterId (position, "Type").toRawUTF8()); };
    const auto chooseAmp = [this] (int id) { editor->ampModelBox.setSelectedId (id, juce::sendNotificationSync); };
    const int firstTone = processor.currentTone.load();
    // Tone numbers may have gaps in the list, hence the search. It relies on a listed tone
    // following the current one.
    int nextTone = firstTone + 1;
    while (! isListedTone (nextTone))
        ++nextTone;
    // Adds the item itself, so the step does not depend on which parts the box holds at that
    // moment. The id is the tone plus one.
    const auto choosePart = [this, nextTone]
    {
        editor->partBox.addItem ("part", nextTone + 1);
        editor->partBox.setSelectedId (nextTone + 1, juce::sendNotificationSync);
    };
    // ampMode and section are what must hold after act has run; holds checks the rest of the
    // outcome.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool ampMode;
        int section;
        std::function<bool()> holds;
    };
    // The order matters, as each step starts from the state the last one left. Slot names in the
    // texts count from 1 and positions in the code from 0: the board starts with types 4 and 2,
    // and "later" makes them 2 and 4. The lambdas capture locals by reference, which works because
    // they run before this function returns.
    const Step steps[] {
        { "later moves slot 1 after slot 2", [&] { click (editor->moveButtons[0].later); }, true, 5,
          [&] { return slotType (0) == 2 && slotType (1) == 4 && editor->pedalSlots[0].boundType == 2; } },
        { "earlier moves it back", [&] { click (editor->moveButtons[1].earlier); }, true, 5,
          [&] { return slotType (0) == 4 && slotType (1) == 2 && editor->pedalSlots[1].boundType == 2; } },
        { "later swaps two alike pedals, the bypassed one's marks with it",
          [&]
          {
              // Makes positions 1 and 2 the same type and bypasses only the first of them.
              // Swapping them then changes no type, so an editor that refreshed only on a new type
              // would leave the marks on the wrong pedal. The tick lets the mark appear before the
              // move.
              setValue (pedalSlotParameterId (2, "Type").toRawUTF8(), 2.0f);
              setValue (pedalSlotParameterId (1, "On").toRawUTF8(), 0.0f);
              tick();
              click (editor->moveButtons[1].later);
          },
          true, 5,
          [&]
          {
              const auto bypassed = [&] (int p)
              { return (bool) editor->pedalSlots[(size_t) p].knobs[0].slider.getProperties()["pedalBypassed"]; };
              return value (pedalSlotParameterId (2, "On").toRawUTF8()) < 0.5f && ! bypassed (1) && bypassed (2);
          } },
        { "the amp box picks Heavy Metal", [&] { click (editor->studioButtons[1]); chooseAmp (101); }, true, 3,
          [&] { return value ("amp") == 3.0f && processor.ampVoice.load() == 4 && editor->tightKnob.slider.isVisible(); } },
        { "the amp box picks the eighth model", [&] { chooseAmp (8); }, true, 3,
          [&] { return value ("amp") == 7.0f && processor.ampVoice.load() == 1 && ! editor->tightKnob.slider.isVisible(); } },
        { "song tones", [&] { click (editor->songTonesButton); }, false, 3,
          [&] { return editor->songTonesButton.getToggleState() && editor->chooseSongButton.isVisible(); } },
        { "amp studio", [&] { click (editor->ampStudioButton); }, true, 3,
          [&] { return editor->ampStudioButton.getToggleState() && editor->ampModelBox.isVisible(); } },
        { "home leaves the studio", [&] { click (editor->homeButton); }, false, 3, [] { return true; } },
        { "home enters it", [&] { click (editor->homeButton); }, true, 3, [] { return true; } },
        { "the setup guide finishes in song mode, listening", [&] { editor->setupCard.onFinished(); }, false, 0,
          [&] { return editor->clearMatchButton.isVisible() && processor.learnState.load() == 1 && editor->cancelButton.isVisible(); } },
        { "cancel stops listening", [&] { click (editor->cancelButton); }, false, 0,
          [&] { return processor.learnState.load() == 0 && processor.getStatusText() == "Learning cancelled. Play and Learn again."; } },
        { "the part box chooses a tone", choosePart, false, 3,
          [&] { return processor.currentTone.load() == nextTone && editor->toneTab.getToggleState(); } },
        { "choosing a tone leaves the studio", [&] { click (editor->ampStudioButton); editor->chooseTone (firstTone); }, false, 3,
          [&] { return processor.currentTone.load() == firstTone; } },
        { "learn on the amp section goes to the match section and listens", [&] { click (editor->learnButton); }, false, 0,
          [&] { return processor.learnState.load() == 1 && editor->learnButton.getButtonText() == "Finish & match"; } },
        { "learn again before any sound keeps listening", [&] { click (editor->learnButton); }, false, 0,
          [&] { return processor.learnState.load() == 1 && ! processor.stopCaptureRequested.load(); } },
        { "cancel", [&] { click (editor->cancelButton); }, false, 0,
          [&] { return processor.learnState.load() == 0 && ! editor->cancelButton.isVisible(); } },
        { "clear calibration drops the match",
          [&]
          {
              // The match is set by hand, as no capture has been made here. The tick lets the
              // editor see it before the button is clicked.
              processor.matchValid.store (true);
              tick();
              click (editor->clearMatchButton);
          },
          false, 0,
          [&]
          {
              return ! processor.matchValid.load()
                     && processor.getStatusText() == "Session calibration cleared. Play and Learn again.";
          } },
    };
    // "pedal" holds the type of the first slot, the numbered ids those of the others. The tick
    // binds the slots to these types before the first move reads them.
    setValue ("pedal", 4.0f);
    setValue (pedalSlotParameterId (1, "Type").toRawUTF8(), 2.0f);
    tick();
    for (const auto& step : steps)
    {
        // Checked straight after the action, with no tick, so mode, section and result must be in
        // place when the handler returns. The checks do not stop the loop, so one failed step can
        // make later ones fail as well.
        step.act();
        EXPECT_EQ (processor.ampMode.load(), step.ampMode) << step.what;
        EXPECT_EQ (editor->ampModeShown(), step.ampMode) << step.what;
        EXPECT_EQ (editor->section, step.section) << step.what;
        EXPECT_TRUE (step.holds()) << step.what;
    }
}

// Puts the editor into the mode and section of each row, tries the command, and compares the whole
// saved state, the tone, the mode, the section and the status line with what was there before.
TEST_F (EditorControls, RefusedModeAmpPedalAndPartCommandsChangeNothing)
{
    int nextTone = processor.currentTone.load() + 1;
    while (! isListedTone (nextTone))
        ++nextTone;
    const auto choosePart = [this, nextTone]
    {
        // The box reports only a changed selection. Two rows choose the same part, so without
        // clearing the box the second choice might never reach the handler.
        editor->partBox.clear (juce::dontSendNotification);
        editor->partBox.addItem ("part", nextTone + 1);
        editor->partBox.setSelectedId (nextTone + 1, juce::sendNotificationSync);
    };
    // Most are refused because a capture is armed; the rest by the editor's mode or the
    // board's ends.
    struct Refusal
    {
        const char* what;
        bool ampMode;
        int section;
        bool learning;
        std::function<void()> act;
    };
    // The two rows for the board's ends call onClick directly, so the handler's own check is
    // tested even where the button could not be clicked. Position 11 is the last of the twelve.
    // These rows and the part box in the studio run without a capture, so something other than
    // learning must refuse them.
    const Refusal refusals[] {
        { "home", false, 3, true, [this] { click (editor->homeButton); } },
        { "amp studio", false, 0, true, [this] { click (editor->ampStudioButton); } },
        { "song tones", true, 3, true, [this] { click (editor->songTonesButton); } },
        { "part box", false, 0, true, choosePart },
        { "part box in the studio", true, 3, false, choosePart },
        { "choosing a tone in the studio", true, 3, true, [this, nextTone] { editor->chooseTone (nextTone); } },
        { "amp box", true, 3, true, [this] { editor->ampModelBox.setSelectedId (101, juce::sendNotificationSync); } },
        { "move later", true, 5, true, [this] { click (editor->moveButtons[0].later); } },
        { "move earlier", true, 5, true, [this] { click (editor->moveButtons[1].earlier); } },
        { "moving the first slot earlier", true, 5, false, [this] { editor->moveButtons[0].earlier.onClick(); } },
        { "moving the last slot later", true, 5, false, [this] { editor->moveButtons[11].later.onClick(); } },
    };
    // The status line shows this text unshortened, so a message written by a refused command would
    // be noticed.
    const juce::String status = "Stop the capture before switching to the amp studio.";
    setValue ("pedal", 4.0f);
    setValue (pedalSlotParameterId (1, "Type").toRawUTF8(), 2.0f);
    for (const auto& r : refusals)
    {
        // The capture state is cleared first, or the previous row's capture could get in the way
        // of setting up this one. It is armed again only after the mode, the section and the copy
        // of the state are in place.
        processor.learnState.store (0);
        processor.ampMode.store (r.ampMode);
        tick();
        editor->setSection (r.section);
        const auto before = processor.createStateObject();
        const int tone = processor.currentTone.load();
        processor.setStatusText (status);
        if (r.learning)
            processor.learnState.store (1);
        r.act();
        // Compared as JSON text, so that the contents count and not the identity of two separately
        // built objects.
        EXPECT_EQ (juce::JSON::toString (processor.createStateObject()), juce::JSON::toString (before)) << r.what;
        EXPECT_EQ (processor.ampMode.load(), r.ampMode) << r.what;
        EXPECT_EQ (processor.currentTone.load(), tone) << r.what;
        EXPECT_EQ (editor->ampModeShown(), r.ampMode) << r.what;
        EXPECT_EQ (editor->section, r.section) << r.what;
        tick();
        EXPECT_EQ (editor->statusLine.getText(), status) << r.what;
    }
}

TEST_F (EditorControls, AddingPedalSlotsStopsAtTwelveAndWhileLearning)
{
    enterAmpMode();
    click (editor->studioButtons[0]);
    // Any armed capture must block the button; the count stays at the four slots the board starts
    // with.
    processor.learnState.store (2);
    click (editor->addSlotButton);
    EXPECT_FLOAT_EQ (value ("pedalSlotCount"), 4.0f);
    processor.learnState.store (0);
    setValue ("pedalSlotCount", 12.0f);
    tick();
    // The parameter was changed without the button, so the editor learns of it only through the
    // tick.
    EXPECT_EQ (editor->visiblePedalSlots, 12) << "the next tick lays the board out again";
    click (editor->addSlotButton);
    EXPECT_FLOAT_EQ (value ("pedalSlotCount"), 12.0f);
    EXPECT_FALSE (editor->addSlotButton.isEnabled());
}

TEST_F (EditorControls, CardTabsOpenOneCardAtATime)
{
    click (editor->tunerTab);
    EXPECT_TRUE (editor->tunerCard.isVisible());
    EXPECT_TRUE (editor->tunerTab.getToggleState());
    click (editor->looperTab);
    EXPECT_TRUE (editor->looperCard.isVisible());
    EXPECT_FALSE (editor->tunerCard.isVisible());
    EXPECT_FALSE (editor->tunerTab.getToggleState());
    // A second click on an open card's tab closes it, and the tab's toggle state has to follow.
    click (editor->looperTab);
    EXPECT_FALSE (editor->looperCard.isVisible());
    EXPECT_FALSE (editor->looperTab.getToggleState());

    click (editor->accountButton);
    EXPECT_TRUE (editor->accountCard.isVisible());
    click (editor->tunerTab);
    EXPECT_FALSE (editor->accountCard.isVisible());
    // Closing from within the card is a separate path from the tab, and it must clear the tab's
    // toggle state too.
    editor->tunerCard.onClose();
    EXPECT_FALSE (editor->tunerCard.isVisible());
    EXPECT_FALSE (editor->tunerTab.getToggleState());
}

TEST_F (EditorControls, TheRoutingMenuChoosesTheInputAndMutesThroughTheShell)
{
    bool muted = true;
    int settingsShown = 0;
    // The three callbacks stand in for the standalone shell; the locals they capture record what
    // the menu asked for.
    processor.onShowAudioSettings = [&] { ++settingsShown; };
    processor.onGetInputMuted = [&] { return muted; };
    processor.onSetInputMuted = [&] (bool m) { muted = m; };

    // Builds the menu anew on each call, because texts, ticks and enabled states are fixed when it
    // is built. The built menu is kept in a local so that it outlives the iterator.
    auto items = [this]
    {
        std::map<int, juce::PopupMenu::Item> found;
        const auto built = editor->buildRoutingMenu();
        for (juce::PopupMenu::MenuItemIterator it (built); it.next();)
            found[it.getItem().itemID] = it.getItem();
        return found;
    };
    auto menu = items();
    EXPECT_EQ (menu.at (11).text, "Enable guitar input (use headphones)");
    EXPECT_TRUE (menu.at (1).isTicked);
    EXPECT_TRUE (menu.count (10) == 1 && menu.count (12) == 1);

    editor->applyRoutingChoice (11);
    EXPECT_FALSE (muted);
    EXPECT_EQ (items().at (11).text, "Mute guitar input");
    editor->applyRoutingChoice (11);
    EXPECT_TRUE (muted);

    // Input ids are the source value plus one: id 3 sets source to 2, and id 1 was ticked at the
    // start for source 0.
    editor->applyRoutingChoice (3);
    EXPECT_FLOAT_EQ (value ("source"), 2.0f);
    EXPECT_TRUE (items().at (3).isTicked);
    editor->applyRoutingChoice (10);
    EXPECT_EQ (settingsShown, 1);
    editor->applyRoutingChoice (12);
    EXPECT_TRUE (editor->setupCard.isVisible());
    // A popup menu returns 0 when it is dismissed without a choice, so this id must be accepted.
    editor->applyRoutingChoice (0);

    processor.learnState.store (4);
    for (int id : { 1, 2, 3 })
        EXPECT_FALSE (items().at (id).isEnabled) << id;

    // In a plug-in host there is no shell: only the inputs and the guide.
    processor.onShowAudioSettings = nullptr;
    // Removing this one callback must hide both the settings and the mute entry, although the two
    // mute callbacks are still set.
    EXPECT_EQ (items().count (10) + items().count (11), 0u);
}

TEST_F (EditorControls, RefusedAndReportedOutcomesReachTheStatusLineAtTheNextTick)
{
    struct StatusCase
    {
        const char* status;
        bool matched;
        const char* shown;
    };
    // The wording of the status decides what is shown, not the match flag: the third row shows the
    // applied text with no match, and the fourth asks for calibration despite one. The last row
    // has no shorter form and passes unchanged.
    const StatusCase cases[] {
        { "Your custom amp sound restored. Ready to play.", false, "Ready to play." },
        { "Matched using this session's cached performance.", true, "EQ Match applied." },
        { "Applying your cached performance to this tone...", false, "EQ Match applied." },
        { "Learning cancelled. Play and Learn again.", true, "Use Learn my guitar to calibrate EQ Match." },
        { "Input or tone controls changed. Play and Learn to calibrate.", false, "" },
        { "Stop the capture before switching to the amp studio.", false, "Stop the capture before switching to the amp studio." },
    };
    for (const auto& c : cases)
    {
        processor.matchValid.store (c.matched);
        processor.setStatusText (c.status);
        tick();
        EXPECT_EQ (editor->statusLine.getText(), c.shown) << c.status;
    }

    // What a status names before " selected." becomes the current section in song mode; the
    // amp studio keeps the amp's name, without its suffix.
    const juce::String selected = "Crunch Lab (experimental) selected. Reusing this session's performance...";
    // The same text is used in both modes. It is set again after the switch, so the second check
    // does not depend on what the switch did to the status.
    processor.setStatusText (selected);
    tick();
    EXPECT_EQ (editor->statusLine.getText(),
               sectionLabel (processor.currentTone.load()) + " selected. Reusing this session's performance...");
    enterAmpMode();
    processor.setStatusText (selected);
    tick();
    EXPECT_EQ (editor->statusLine.getText(), "Crunch Lab selected. Reusing this session's performance...");
}

TEST_F (EditorControls, TheStarMarksTheCurrentToneAndASecondClickUndoesIt)
{
    const int tone = processor.currentTone.load();
    // Saved favourites could upset the run, so the test stops if the tone is already marked.
    ASSERT_FALSE (processor.isFavoriteTone (tone));
    EXPECT_EQ (editor->favouriteStar.getButtonText(), juce::String::charToString ((juce::juce_wchar) 0x2606));
    click (editor->favouriteStar);
    EXPECT_TRUE (processor.isFavoriteTone (tone));
    EXPECT_TRUE (editor->favouriteStar.getToggleState());
    // 0x2605 is the filled star and 0x2606 the hollow one. The title, which screen readers
    // announce, must change with it.
    EXPECT_EQ (editor->favouriteStar.getButtonText(), juce::String::charToString ((juce::juce_wchar) 0x2605));
    EXPECT_EQ (editor->favouriteStar.getTitle(), "Remove current tone from favorites");
    click (editor->favouriteStar);
    EXPECT_FALSE (processor.isFavoriteTone (tone));
    EXPECT_EQ (editor->favouriteStar.getTitle(), "Favorite current tone");
}

TEST_F (EditorControls, NoGestureOutlivesItsControl)
{
    // The parameter belongs to the processor, so the probe can still be read after the editor is
    // destroyed. The slider reference cannot.
    auto& parameter = *processor.parameters.getParameter ("output");
    auto& output = editor->knobs[HarmosineEditor::outputKnob].slider;
    GestureProbe gestures (parameter);

    const std::pair<const char*, std::function<void()>> interruptions[] {
        { "disabled", [&] { processor.learnState.store (2); tick(); } },
        { "hidden", [&] { output.setVisible (false); } },
    };
    for (const auto& [what, interrupt] : interruptions)
    {
        // Undoes the previous interruption, so that each drag begins on an enabled, visible knob.
        processor.learnState.store (0);
        tick();
        output.setVisible (true);
        startDragging (output);
        ASSERT_EQ (gestures.open, 1) << what;
        interrupt();
        EXPECT_EQ (gestures.open, 0) << what;
        // The rest of that drag moves nothing.
        const float before = value ("output");
        // No mouse-up has been sent, so the slider may still think it is being dragged. This move
        // must not change the value outside a gesture.
        output.mouseDrag (mouseAt (output, { 200.0f, 0.0f }));
        EXPECT_FLOAT_EQ (value ("output"), before) << what;
    }

    // A fader that a section switch hides in the middle of its drag.
    processor.learnState.store (0);
    enterAmpMode();
    click (editor->studioButtons[4]);
    auto& fader = editor->faders[3].slider;
    GestureProbe faderGestures (*processor.parameters.getParameter ("gEq250"));
    startDragging (fader);
    ASSERT_EQ (faderGestures.open, 1);
    // Here the fader is hidden indirectly, by its section being left, and not by a call on the
    // slider itself.
    click (editor->studioButtons[0]);
    EXPECT_FALSE (fader.isVisible());
    EXPECT_EQ (faderGestures.open, 0) << "hidden by a section switch";

    tick();
    startDragging (output);
    ASSERT_EQ (gestures.open, 1);
    // Destroys the editor with the drag still going. A gesture left open would have no control
    // remaining to end it.
    editor.reset();
    EXPECT_EQ (gestures.open, 0) << "destroyed mid-drag";
}

TEST_F (EditorControls, AnOpenCallOutIsDismissedWithTheEditor)
{
    // The call-out needs real screen bounds to point at, so the editor is put on the desktop and
    // shown first.
    editor->addToDesktop (0);
    editor->setVisible (true);
    auto content = std::make_unique<juce::Label> ("callout", "browser");
    content->setSize (200, 100);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), editor->chooseSongButton.getScreenBounds(), nullptr);
    // A safe pointer turns null when the box is deleted, so it can be tested after the editor has
    // gone.
    juce::Component::SafePointer<juce::CallOutBox> open (&box);
    pump (20);
    ASSERT_TRUE (open != nullptr && open->isVisible());
    editor.reset();
    // Directly after the reset the box may still exist, but it must not be visible. Its deletion
    // may wait for the message loop, which the next pump runs.
    EXPECT_TRUE (open == nullptr || ! open->isVisible());
    pump (50);
    EXPECT_TRUE (open == nullptr) << "the box is gone once the message loop ran";
}

TEST_F (EditorControls, APedalKnobReboundMidDragEndsItsGesture)
{
    enterAmpMode();
    setValue ("pedal", 4.0f);
    // Binds the knob to the first pedal type before the drag. The probe then watches the parameter
    // the drag starts on, and that gesture must be closed when the knob is bound again.
    tick();
    click (editor->studioButtons[0]);
    auto& drive = editor->pedalSlots[0].knobs[0].slider;
    ASSERT_TRUE (drive.isVisible());
    GestureProbe gestures (*processor.parameters.getParameter ("pedalDrive"));
    startDragging (drive);
    ASSERT_EQ (gestures.open, 1);
    setValue ("pedal", 3.0f); // a preset changes the pedal: the next tick re-binds the knob
    tick();
    EXPECT_EQ (gestures.open, 0);
}
