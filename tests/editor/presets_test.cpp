/*
 * Saves and loads amp presets through the save dialog, the preset box and the message boxes, and
 * checks the listed names, the drive parameter and the texts shown. The editor is put on the
 * desktop and made visible, since the dialogs depend on keyboard focus. save() is type() followed
 * by Return, and choose() picks a listed name. The helpers pump the message loop after acting, so
 * that modal callbacks have run before the next check.
 */
#include "processor/AmpPresetFiles.h"
#include "support/EditorFixture.h"

// The preset box and the save dialog against the processor's preset files in the test's own
// HOME: the dialogs are driven through the keyboard as a player would.
class Presets : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->addToDesktop (0);
        editor->setVisible (true);
    }
    void TearDown() override
    {
        // Closes dialogs that are still open, for example after a failed assertion; the pump lets
        // their callbacks finish. It does not touch the editor, which one test has already
        // destroyed.
        for (auto* window : windows())
            window->exitModalState (0);
        pump (20);
    }

    static std::vector<juce::AlertWindow*> windows()
    {
        std::vector<juce::AlertWindow*> found;
        auto& desktop = juce::Desktop::getInstance();
        // Passing false to isCurrentlyModal also finds a dialog that lies beneath another modal
        // one, while a window already dismissed is left out.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); w != nullptr && w->isCurrentlyModal (false))
                found.push_back (w);
        return found;
    }
    static juce::AlertWindow* window (const juce::String& title)
    {
        for (auto* w : windows())
            if (w->getName() == title)
                return w;
        return nullptr;
    }
    // The text of a message box (its accessible label reads the title, then the message).
    static juce::String message (juce::AlertWindow& w)
    {
        // Takes the first label and cuts off everything up to the title and its full stop. If the
        // label does not contain them, the result is empty and the comparison fails.
        for (auto* child : w.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText().fromFirstOccurrenceOf (w.getName() + ". ", false, false);
        return {};
    }
    // A key goes to the focused component and up through its parents until one takes it.
    static void press (int keyCode)
    {
        // With no focused component the loop does nothing and the key is lost, which is why type()
        // checks the focus first.
        for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (juce::KeyPress (keyCode)))
                break;
        pump (30);
    }
    // Opens the save dialog and types a name into it; the focus is in the name field.
    void type (const juce::String& name)
    {
        click (editor->savePresetButton);
        auto* dialog = window ("Save custom amp preset");
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_NE (dialog, nullptr);
        auto* field = dialog->getTextEditor ("name");
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), field) << "typing goes to the name";
        field->insertTextAtCaret (name);
    }
    void save (const juce::String& name)
    {
        type (name);
        press (juce::KeyPress::returnKey);
    }
    juce::StringArray listed() const
    {
        juce::StringArray names;
        for (int i = 0; i < editor->presetBox.getNumItems(); ++i)
            names.add (editor->presetBox.getItemText (i));
        return names;
    }
    void choose (const juce::String& name)
    {
        // A name that is not listed gives index -1, which selects nothing, so no preset is loaded.
        editor->presetBox.setSelectedItemIndex (listed().indexOf (name), juce::sendNotificationSync);
        pump (20);
    }
};

TEST_F (Presets, SavedPresetsListInNaturalOrderAndLoadBack)
{
    // The handler is called directly, so its own refusal is tested whatever the button's state.
    editor->savePresetButton.onClick();
    EXPECT_EQ (window ("Save custom amp preset"), nullptr) << "not in song mode";
    enterAmpMode();
    EXPECT_EQ (editor->presetBox.getTextWhenNothingSelected(), "No saved presets yet");
    processor.learnState.store (2);
    editor->savePresetButton.onClick();
    EXPECT_EQ (window ("Save custom amp preset"), nullptr) << "not while learning";
    processor.learnState.store (0);

    // Saved out of order and in mixed case: a plain text sort would put "Lead 10" before "lead 2".
    // The different drive values show later which preset was loaded.
    for (auto [name, drive] : { std::pair { "Lead 10", 0.8f }, { "lead 2", 0.3f }, { "  Lead 1 ", 0.1f } })
    {
        setValue ("drive", drive);
        save (name);
    }
    EXPECT_EQ (listed(), juce::StringArray ({ "Lead 1", "lead 2", "Lead 10" }));
    EXPECT_EQ (editor->presetBox.getTextWhenNothingSelected(), "Saved: Lead 1") << "the name trimmed";

    type ("Never saved");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (window ("Save custom amp preset"), nullptr);
    EXPECT_EQ (listed().size(), 3);

    // Loading switches to the amp page, and the same preset can be chosen again.
    editor->setSection (5);
    // The second round works only because the box goes back to id 0 after loading. A ComboBox
    // sends no change when the item already selected is chosen again.
    for (float before : { 0.5f, 0.6f })
    {
        setValue ("drive", before);
        choose ("Lead 10");
        EXPECT_NEAR (value ("drive"), 0.8f, 1.0e-4f);
        EXPECT_EQ (editor->section, 3);
        EXPECT_EQ (editor->presetBox.getSelectedId(), 0);
        EXPECT_EQ (editor->presetBox.getTextWhenNothingSelected(), "Loaded: Lead 10");
    }
}

TEST_F (Presets, RefusalsShowTheProcessorsWords)
{
    enterAmpMode();
    save ("Clean");
    ASSERT_EQ (listed(), juce::StringArray ({ "Clean" }));

    struct Refusal
    {
        const char* name;
        const char* text;
    };
    // "CLEAN" clashes with "Clean" because case is ignored, and the blank name fails as empty once
    // trimmed. The literals are split after \x93 because a hex escape would otherwise take in the
    // digits 64.
    const Refusal refusals[] {
        { "CLEAN", "That preset name already exists. Choose a new name to keep both versions." },
        { "a/b", "Use a name of 1\xe2\x80\x93" "64 characters without file-path symbols." },
        { "   ", "Use a name of 1\xe2\x80\x93" "64 characters without file-path symbols." },
    };
    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.name);
        save (r.name);
        auto* box = window ("Couldn't save preset");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (message (*box), juce::String::fromUTF8 (r.text));
        // The box has to go before the next round, or window() could find this one instead of the
        // new one.
        box->exitModalState (0);
        pump (20);
        EXPECT_EQ (listed(), juce::StringArray ({ "Clean" }));
    }

    // A file spoilt on disk is refused whole, and the player is told why.
    getPresetFolder().getChildFile ("Clean.snamp").replaceWithText ("{ not json");
    // A value set just before the load, which the refused file must leave alone.
    setValue ("drive", 0.25f);
    choose ("Clean");
    auto* box = window ("Couldn't load preset");
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (message (*box), "This is not a supported Vevudurur amp preset.");
    EXPECT_NEAR (value ("drive"), 0.25f, 1.0e-4f);
}

TEST_F (Presets, AnOpenDialogGoesWithTheEditor)
{
    enterAmpMode();
    type ("Half typed");
    // A SafePointer turns null when the window is deleted, so it can still be tested after the
    // editor has gone.
    juce::Component::SafePointer<juce::AlertWindow> dialog (window ("Save custom amp preset"));
    ASSERT_NE (dialog, nullptr);
    editor.reset();
    pump (50);
    EXPECT_EQ (dialog, nullptr);
    EXPECT_TRUE (processor.listPresets ({}).isEmpty()) << "dismissed, not saved";
}
