/*
 * Checks which of the editor's controls are visible, enabled, selected or focused for a given
 * mode, section, learn state, amp voice and pedal type. Most tests walk a table: a row puts the
 * processor or editor into a state, a tick() or click lets the editor catch up, and the controls
 * are compared. Sections are plain numbers: 0 is the match page, 1 EQ, 2 Effects, 3 the amp or
 * tone page, 4 Cabinet and 5 Pedals. State carries over from row to row within a test, so the
 * order of rows matters.
 */
#include "support/EditorFixture.h"

#include <map>

namespace
{
// What a row of the visibility table expects of the controls it names.
using Shown = std::map<const char*, bool>;

std::map<const char*, juce::Component*> namedControls (HarmosineEditor& e)
{
    // One member stands for its group, such as the first fader or the first studio button. Wrapped
    // controls are named by their inner slider, box or button, because isVisible() reports a
    // component's own flag and ignores its parents.
    return {
        { "learn", &e.learnButton },           { "clear", &e.clearMatchButton },
        { "faders", &e.faders[0].slider },      { "pedals", &e.pedalViewport },
        { "effects", &e.effectsCard },          { "mics", &e.micStudio },
        { "ampModel", &e.ampModelBox },         { "presets", &e.presetBox },
        { "browse", &e.chooseSongButton },      { "studio", &e.studioButtons[0] },
        { "matchTab", &e.matchTab },            { "drive", &e.knobs[HarmosineEditor::driveKnob].slider },
        { "inputTrim", &e.knobs[HarmosineEditor::inputKnob].slider },
        { "reverb", &e.knobs[HarmosineEditor::reverbKnob].slider },
        { "transpose", &e.transpose.slider },   { "cab", &e.cabBox.box },
        { "source", &e.sourceBox.box },         { "star", &e.favouriteStar },
        { "ampToggle", &e.ampToggle.button },   { "eqView", &e.outputEqView },
    };
}

struct SectionCase
{
    bool ampMode;
    const char* how; // the control the player uses
    int section;
    // Only the controls listed in a row are checked; leaving one out says nothing about it.
    Shown shown;
};
} // namespace

class EditorLayout : public EditorFixture
{
protected:
    // Turns a row's word into the button to click. The word must be "match", "tone" or one of the
    // studio names, since indexOf gives -1 for anything else and the result is used as an index.
    juce::Button& control (const juce::String& how)
    {
        if (how == "match") return editor->matchTab;
        if (how == "tone") return editor->toneTab;
        // The order has to match that of studioButtons, because the position found here is the
        // button's index.
        const juce::StringArray studio { "Pedals", "Amp", "Cabinet", "Effects", "EQ" };
        return editor->studioButtons[(size_t) studio.indexOf (how)];
    }
};

TEST_F (EditorLayout, SectionsAndTheirControlsFollowModeAndChoice)
{
    // "tone" and "Amp" both lead to section 3 but show different controls: the amp model box and
    // amp toggle appear only in amp mode.
    const SectionCase cases[] {
        { false, "match", 0, { { "learn", true }, { "clear", true }, { "faders", false }, { "browse", true }, { "studio", false },
                               { "matchTab", true }, { "drive", false }, { "transpose", false }, { "presets", false },
                               { "source", false }, { "star", true } } },
        { false, "tone", 3, { { "learn", true }, { "clear", false }, { "drive", true }, { "transpose", true },
                              { "ampModel", false }, { "ampToggle", false }, { "inputTrim", false } } },
        { true, "EQ", 1, { { "learn", false }, { "faders", true }, { "eqView", true }, { "inputTrim", true }, { "studio", true },
                           { "browse", false }, { "matchTab", false }, { "presets", true }, { "reverb", true },
                           { "source", true }, { "star", false } } },
        { true, "Effects", 2, { { "effects", true }, { "faders", false }, { "drive", false }, { "transpose", true } } },
        { true, "Amp", 3, { { "ampModel", true }, { "drive", true }, { "ampToggle", true }, { "effects", false } } },
        { true, "Cabinet", 4, { { "cab", true }, { "mics", true }, { "drive", false }, { "ampModel", false } } },
        { true, "Pedals", 5, { { "pedals", true }, { "mics", false }, { "cab", false } } },
    };
    for (const auto& c : cases)
    {
        // The mode is switched only when the row differs from what is shown, and before the click,
        // since the two modes offer different buttons. Leaving amp mode takes a store and then a
        // tick for the editor to notice it.
        if (c.ampMode != editor->ampModeShown())
            c.ampMode ? enterAmpMode() : (processor.ampMode.store (false), tick());
        click (control (c.how));
        pump (5);
        EXPECT_EQ (editor->section, c.section) << c.how;
        auto controls = namedControls (*editor);
        for (const auto& [name, shown] : c.shown)
            EXPECT_EQ (controls.at (name)->isVisible(), shown) << c.how << ": " << name;
        // Every studio button is checked in every row, including song mode, where the buttons are
        // hidden. In the "tone" row section 3 is current, so the Amp button must be on and the
        // other four off.
        for (int i = 0; i < HarmosineEditor::studioButtonCount; ++i)
            EXPECT_EQ (editor->studioButtons[(size_t) i].getToggleState(),
                       HarmosineEditor::studioSections[(size_t) i] == c.section) << c.how;
    }
}

TEST_F (EditorLayout, EachModeRedirectsTheSectionsItDoesNotHave)
{
    // Indexed by the section asked for, giving the section that results. Song mode has only 0 and
    // 3 and sends the rest to 3, so asking for 5 gives 3. Amp mode lacks only 0, which also goes
    // to 3.
    const int songMode[] { 0, 3, 3, 3, 3, 3 };
    const int ampMode[] { 3, 1, 2, 3, 4, 5 };
    for (int requested = 0; requested < 6; ++requested)
    {
        editor->setSection (requested);
        EXPECT_EQ (editor->section, songMode[requested]) << requested;
    }
    enterAmpMode();
    for (int requested = 0; requested < 6; ++requested)
    {
        editor->setSection (requested);
        EXPECT_EQ (editor->section, ampMode[requested]) << requested;
    }
}

TEST_F (EditorLayout, LearnStatesRelabelAndLockTheControls)
{
    struct LearnCase
    {
        int state;
        bool matched;
        const char* learnText;
        bool learnEnabled, idleControlsEnabled, cancelShown;
    };
    // In states 1 and 2 a capture is running: Learn now finishes it and Cancel is offered. States
    // 3 to 5 calculate, and Learn is locked as well. In state 0 the label depends on whether a
    // match exists.
    const LearnCase cases[] {
        { 0, false, "Learn my guitar", true, true, false }, { 1, false, "Finish & match", true, false, true },
        { 2, false, "Finish & match", true, false, true },  { 3, false, "Calculating...", false, false, false },
        { 4, false, "Calculating...", false, false, false }, { 5, true, "Calculating...", false, false, false },
        { 0, true, "Learn again", true, true, false },
    };
    // Clicked while the state is still idle, because the match tab is itself one of the controls
    // that learning locks.
    click (editor->matchTab);
    for (const auto& c : cases)
    {
        processor.learnState.store (c.state);
        processor.matchValid.store (c.matched);
        tick();
        EXPECT_EQ (editor->learnButton.getButtonText(), c.learnText) << c.state;
        EXPECT_EQ (editor->learnButton.isEnabled(), c.learnEnabled) << c.state;
        EXPECT_EQ (editor->cancelButton.isVisible(), c.cancelShown) << c.state;
        // These are locked in every state except 0, whereas Learn stays usable through the
        // capture.
        for (juce::Component* idleOnly : std::initializer_list<juce::Component*> {
                 &editor->homeButton, &editor->routingButton, &editor->tunerTab, &editor->matchTab, &editor->chooseSongButton,
                 &editor->knobs[HarmosineEditor::outputKnob].slider, &editor->outputModeBox.box, &editor->gateToggle.button })
            EXPECT_EQ (idleOnly->isEnabled(), c.idleControlsEnabled) << c.state << " " << idleOnly->getTitle();
        // The amount knob follows matchValid alone, so the row with state 5 and a match shows it
        // although the calculation has not ended.
        EXPECT_EQ (editor->knobs[HarmosineEditor::amountKnob].slider.isVisible(), c.matched) << c.state;
    }
}

TEST_F (EditorLayout, TheGateKnobNeedsTheGateAndShowsOffWithout)
{
    setValue ("gateOn", 0.0f);
    tick();
    auto& gate = editor->knobs[HarmosineEditor::gateKnob].slider;
    EXPECT_FALSE (gate.isEnabled());
    EXPECT_EQ (gate.getTextFromValue (gate.getValue()), "Off");
    click (editor->gateToggle.button);
    // No tick separates the click from this check, so the toggle has to enable the knob directly.
    EXPECT_TRUE (gate.isEnabled());
    EXPECT_TRUE (gate.getTextFromValue (-60.0).endsWith (" dB"));
}

TEST_F (EditorLayout, TheHeavyMetalFaceHasNineKnobsAndTheValveBox)
{
    enterAmpMode();
    setValue ("amp", 3.0f);
    // Both rows of centres are evenly spaced from 180 to 1000. Seven knobs give steps of 820 / 6,
    // so the second is at 316.7, rounded to 317. Nine give steps of 102.5, where halves go to the
    // even number: 282.5 becomes 282 and 487.5 becomes 488.
    const int sevenCentres[] { 180, 317, 453, 590, 727, 863, 1000 };
    const int nineCentres[] { 180, 282, 385, 488, 590, 692, 795, 898, 1000 };
    // With amp 3 selected, voice 4 brings up the Heavy Metal face and voice 0 the ordinary one.
    for (int voice : { 0, 4 })
    {
        processor.ampVoice.store (voice);
        tick(); // the changed amp and voice lay the page out again
        editor->setSection (3);
        const bool heavyMetal = voice == 4;
        EXPECT_EQ (editor->valveBox.box.isVisible(), heavyMetal);
        EXPECT_EQ (editor->tightKnob.slider.isVisible(), heavyMetal);
        // Ordinary amps use their index plus one, so amp 3 is item 4. Heavy Metal is a voice of
        // that same amp and has an item id of its own, 101.
        EXPECT_EQ (editor->ampModelBox.getSelectedId(), heavyMetal ? 101 : 4);
        std::vector<juce::Slider*> face;
        // The face's knobs are found by place and not by name: visible sliders directly on the
        // content whose top lies from 560 to 599. An extra knob in that band is therefore caught
        // by the count below.
        for (auto* c : editor->content.getChildren())
            if (auto* s = dynamic_cast<juce::Slider*> (c); s != nullptr && s->isVisible() && s->getY() >= 560 && s->getY() < 600)
                face.push_back (s);
        // Fatal on purpose: the loop below indexes the centre tables by the number of sliders
        // found.
        ASSERT_EQ (face.size(), heavyMetal ? 9u : 7u);
        // Child order need not be left to right, and the centres are listed from the left.
        std::sort (face.begin(), face.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        for (size_t i = 0; i < face.size(); ++i)
        {
            EXPECT_EQ (face[i]->getBounds().getCentreX(), heavyMetal ? nineCentres[i] : sevenCentres[i]) << voice << " " << i;
            EXPECT_EQ (face[i]->getY(), heavyMetal ? 578 : 580);
        }
    }
}

TEST_F (EditorLayout, EscapeClosesEveryCardAndIsAlwaysConsumed)
{
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing open";
    click (editor->tunerTab);
    click (editor->metronomeButton);
    editor->openSetupGuide();
    // All three cards must be open together, so that the single Escape below is shown to close
    // them all and not just the topmost.
    ASSERT_TRUE (editor->tunerCard.isVisible() && editor->metronomeCard.isVisible() && editor->setupCard.isVisible());
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->tunerCard.isVisible() || editor->metronomeCard.isVisible() || editor->setupCard.isVisible());
    // Closing the tuner card by key must release its tab too, or the tab would still look pressed.
    EXPECT_FALSE (editor->tunerTab.getToggleState());
    // Returning false tells JUCE that the key was not used and may be offered elsewhere; only
    // Escape is claimed.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
}

TEST_F (EditorLayout, TheEditorTakesTheKeyboardFocusWhenShownAndAfterACardCloses)
{
    // JUCE gives keyboard focus only to a component that is showing, which needs a window of its
    // own here.
    editor->addToDesktop (0);
    editor->setVisible (true);
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
    editor->openSetupGuide();
    // Moves the focus into the card first, so that closing the card is what has to bring it back
    // to the editor.
    editor->setupCard.nextButton.grabKeyboardFocus();
    click (editor->setupCard.notNowButton);
    EXPECT_FALSE (editor->setupCard.isVisible());
    EXPECT_TRUE (editor->hasKeyboardFocus (false));

    // A dialog or menu that closed left the focus nowhere: the next tick takes it back.
    editor->giveAwayKeyboardFocus();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    ASSERT_TRUE (editor->getPeer()->isFocused()) << "the window itself keeps the system's focus";
    tick();
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
    editor->removeFromDesktop();
}

TEST_F (EditorLayout, PedalSlotsShowWhatTheirTypeBinds)
{
    enterAmpMode();
    // Slot 1 keeps its type in "pedal", and the later slots use "board2Type" and so on. The arrays
    // count from 0, so board3Type belongs to pedalSlots[2].
    setValue ("pedal", 2.0f);      // slot 1: "Lift boost", two knobs
    setValue ("board2Type", 0.0f); // slot 2: empty
    setValue ("board3Type", 4.0f); // slot 3: "Green trail 9", three knobs
    tick();
    click (editor->studioButtons[0]);
    ASSERT_EQ (editor->section, 5);

    const auto& boost = editor->pedalSlots[0];
    EXPECT_EQ (boost.boundKnobs, 2);
    EXPECT_TRUE (boost.footswitch.isVisible());
    EXPECT_TRUE (boost.knobs[1].slider.isVisible());
    EXPECT_FALSE (boost.knobs[2].slider.isVisible());
    // The width depends on how many knobs are bound: 44 with two, 38 with three.
    EXPECT_EQ (boost.knobs[0].slider.getWidth(), 44);
    EXPECT_EQ (boost.knobs[1].slider.getTitle(), "Pedal Tight");

    const auto& empty = editor->pedalSlots[1];
    // An empty slot keeps its type box, which is the way to put a pedal into it.
    EXPECT_TRUE (empty.type.box.isVisible());
    EXPECT_FALSE (empty.footswitch.isVisible());
    EXPECT_FALSE (empty.knobs[0].slider.isVisible());

    // A reference to the live slot, so the checks after the bypass and after the change of type
    // see its new state.
    const auto& trail = editor->pedalSlots[2];
    EXPECT_EQ (trail.boundKnobs, 3);
    EXPECT_EQ (trail.knobs[2].slider.getWidth(), 38);
    EXPECT_EQ (trail.knobs[0].slider.getTitle(), "Pedal slot 3 Drive");
    EXPECT_FALSE (editor->pedalSlots[4].type.box.isVisible()) << "four slots are shown";
    // The ends of the row cannot move outwards: slot 1 has no earlier place and slot 4 no later
    // one, while slot 3 can still go later.
    EXPECT_FALSE (editor->moveButtons[0].earlier.isEnabled());
    EXPECT_FALSE (editor->moveButtons[3].later.isEnabled());
    EXPECT_TRUE (editor->moveButtons[2].later.isEnabled());

    // The footswitch bypasses the pedal and darkens its knobs.
    auto& footswitch = editor->pedalSlots[2].footswitch;
    // The first click must switch the pedal off, so this relies on board3On being on when the test
    // gets here.
    click (footswitch);
    EXPECT_LT (value ("board3On"), 0.5f);
    EXPECT_TRUE ((bool) trail.knobs[0].slider.getProperties()["pedalBypassed"]);
    click (footswitch);
    EXPECT_GT (value ("board3On"), 0.5f);

    // Another type re-binds the slot's knobs at the next tick.
    setValue ("board3Type", 3.0f);
    tick();
    EXPECT_EQ (trail.boundKnobs, 1);
    EXPECT_FALSE (trail.knobs[1].slider.isVisible());
    // The same slider is bound again, not replaced: its title changes from Drive to Position, and
    // the knobs beyond the bound count are hidden.
    EXPECT_EQ (trail.knobs[0].slider.getTitle(), "Pedal slot 3 Position");
}
