/*
 * Steps through the setup card and checks its headings, status texts and enabled buttons for each
 * input state, then the conditions under which the guide opens by itself. The tests call
 * startEditor() themselves, because the hooks, the mute flag and the setup file must be in place
 * before the first tick decides. Input peak and learn state are written straight into the
 * processor, and the card picks them up at the next tick. A finished guide is remembered in the
 * setup file, which a later start reads.
 */
#include "support/EditorFixture.h"

#include <cstring>

// The quick setup guide as a new player meets it in the standalone application: the shell's
// three hooks are stand-ins here that record what the guide asks of them.
class SetupGuide : public EditorFixture
{
protected:
    // EditorFixture::SetUp() is not called here, so a test has no editor to use until it calls
    // startEditor().
    void SetUp() override
    {
        processor.onShowAudioSettings = [this] { ++settingsShown; };
        processor.onGetInputMuted = [this] { return muted; };
        processor.onSetInputMuted = [this] (bool m) { muted = m; };
    }

    // An editor on screen, as the window shows it; the first tick decides on the guide.
    void startEditor()
    {
        // On a second start the new editor is constructed before the assignment destroys the old
        // one, both on the same processor.
        editor = std::make_unique<HarmosineEditor> (processor);
        editor->addToDesktop (0);
        editor->setVisible (true);
        tick();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
    }

    HarmosineEditor::SetupCard& card() { return editor->setupCard; }

    void refreshWithPeak (float peak)
    {
        processor.inputPeak.store (peak);
        tick();
    }

    // Starts muted, like a first launch; a test that wants live input clears this before
    // startEditor().
    bool muted = true;
    int settingsShown = 0;
};

TEST_F (SetupGuide, AFirstStartWalksThePlayerFromMutedToLearning)
{
    startEditor();
    ASSERT_TRUE (card().isVisible()) << "no setup file yet";
    EXPECT_EQ (card().headingLabel.getText(), "1. Connect your guitar");
    EXPECT_TRUE (card().chooseInterfaceButton.isVisible());
    EXPECT_FALSE (card().backButton.isEnabled());
    click (card().chooseInterfaceButton);
    EXPECT_EQ (settingsShown, 1);

    click (card().nextButton);
    EXPECT_EQ (card().headingLabel.getText(), "2. Check your input");
    EXPECT_FALSE (card().nextButton.isEnabled()) << "muted";
    EXPECT_TRUE (card().enableInputButton.isVisible());
    EXPECT_EQ (card().statusLabel.getText(), "Live input is muted. Enable it after connecting headphones.");

    click (card().enableInputButton);
    EXPECT_FALSE (muted);
    EXPECT_FALSE (card().enableInputButton.isVisible());
    // Unmuting alone is not enough: Next stays disabled until a signal has been seen.
    refreshWithPeak (0.0f);
    EXPECT_EQ (card().statusLabel.getText(), "No guitar signal yet. Check your cable and selected input.");
    EXPECT_FALSE (card().nextButton.isEnabled());
    // 20 * log10 (0.1) = -20, the level in the text.
    refreshWithPeak (0.1f);
    EXPECT_EQ (card().statusLabel.getText(), "Input detected: -20.0 dB");
    EXPECT_TRUE (card().nextButton.isEnabled());
    // The card remembers that a signal was heard, so a pause in the playing does not disable Next
    // again.
    refreshWithPeak (0.0f);
    EXPECT_EQ (card().statusLabel.getText(), "Input checked. Continue when ready.");
    EXPECT_TRUE (card().nextButton.isEnabled());
    // Clipping overrides the remembered signal. The 0.2 after it brings Next back, which the click
    // below needs.
    refreshWithPeak (0.995f);
    EXPECT_EQ (card().statusLabel.getText(), "Input is clipping - lower your interface gain.");
    EXPECT_FALSE (card().nextButton.isEnabled());
    refreshWithPeak (0.2f);

    click (card().nextButton);
    EXPECT_EQ (card().headingLabel.getText(), "3. Learn your guitar");
    EXPECT_EQ (card().nextButton.getButtonText(), "Start Learn");
    processor.learnState.store (4);
    tick();
    EXPECT_FALSE (card().nextButton.isEnabled()) << "busy learning";
    // Back to idle, with a tick so that the card sees it; otherwise the click would meet a
    // disabled button.
    processor.learnState.store (0);
    tick();
    click (card().nextButton);
    EXPECT_FALSE (card().isVisible());
    EXPECT_EQ (home.setupFile().loadFileAsString(), "{\"guideVersion\":1}");
    EXPECT_EQ (editor->section, 0) << "the guide ends on the Match page";
    EXPECT_EQ (processor.learnState.load(), 1) << "listening";
    EXPECT_EQ (editor->learnButton.getButtonText(), "Finish & match");
    // The processor outlives the editor, so learning is ended before the second start.
    processor.cancelLearning();

    // The second start finds the finished guide.
    editor->removeFromDesktop();
    startEditor();
    EXPECT_FALSE (card().isVisible());
}

TEST_F (SetupGuide, OpensUntilAFinishedVersionIsRecorded)
{
    // A version of 1 or more counts as finished, even as the text "2" or as 1e300. Zero, negative
    // numbers, a missing key, a non-object and broken JSON open the guide. So do an integer too
    // large for 64 bits and a stray byte after otherwise valid JSON.
    const std::pair<const char*, bool> cases[] { { "{\"guideVersion\":0}", true }, { "{\"guideVersion\":-1}", true },
                                                 { "{\"guideVersion\":2}", false }, { "{\"guideVersion\":1}", false },
                                                 { "not json", true },              { "[1, 2]", true },
                                                 { "{\"other\":1}", true },        { "{\"guideVersion\":1e300}", false },
                                                 { "{\"guideVersion\":-1e300}", true }, { "{\"guideVersion\":\"2\"}", false },
                                                 { "{\"guideVersion\":55555555555555555555}", true },
                                                 { "{\"guideVersion\":1}\xf0", true } };
    for (const auto& [content, opens] : cases)
    {
        home.setupFile().getParentDirectory().createDirectory();
        // Writes the bytes exactly as given, so the last case's lone 0xf0, which is not valid
        // UTF-8, reaches the file unchanged.
        home.setupFile().replaceWithData (content, strlen (content));
        startEditor();
        EXPECT_EQ (card().isVisible(), opens) << content;
        editor->removeFromDesktop();
    }
}

TEST_F (SetupGuide, ChoosingTheInterfaceAgainAsksForTheLevelAgain)
{
    muted = false;
    startEditor();
    click (card().nextButton);
    refreshWithPeak (0.1f);
    ASSERT_TRUE (card().nextButton.isEnabled());
    // No tick follows, so the card still remembers the signal when Back is pressed. Choosing the
    // interface must clear that memory, or silence would read "Input checked" and leave Next
    // enabled.
    processor.inputPeak.store (0.0f);
    click (card().backButton);
    click (card().chooseInterfaceButton);
    click (card().nextButton);
    refreshWithPeak (0.0f);
    EXPECT_FALSE (card().nextButton.isEnabled());
    EXPECT_EQ (card().statusLabel.getText(), "No guitar signal yet. Check your cable and selected input.");
}

TEST_F (SetupGuide, NotNowAndTheCloseBoxHideWithoutRecording)
{
    startEditor();
    click (card().notNowButton);
    EXPECT_FALSE (card().isVisible());
    editor->openSetupGuide();
    card().onClose();
    EXPECT_FALSE (card().isVisible());
    // With no file written, the guide would open again at the next start.
    EXPECT_FALSE (home.setupFile().exists());
}

TEST_F (SetupGuide, InAPlugInHostTheGuideOnlyOpensFromTheRoutingMenu)
{
    // SetUp() has filled the hooks, so they are emptied before the editor exists and can look at
    // them.
    processor.onShowAudioSettings = nullptr;
    processor.onGetInputMuted = nullptr;
    processor.onSetInputMuted = nullptr;
    startEditor();
    EXPECT_FALSE (card().isVisible());
    // Choice 12 opens the guide on request, although it stayed closed at the start.
    editor->applyRoutingChoice (12);
    ASSERT_TRUE (card().isVisible());
    EXPECT_EQ (card().bodyLabel.getText(),
               "Choose your guitar input and headphones in your DAW's audio settings. Your host controls the audio interface.");
    EXPECT_FALSE (card().chooseInterfaceButton.isVisible());
}
