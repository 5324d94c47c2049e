/*
 * Plays a new player's first start in the real application window and then starts again on the
 * same home folder. The first block clicks through the guide to its end, which must unmute the
 * input and write the setup file. The second block has only the stored files to go by and must
 * come up unmuted with the guide closed.
 */
#include "app/VevudururMacApp.h"
#include "editor/HarmosineWindow.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// A new player's first start of the application: the shell starts muted, and the setup
// guide that opens by itself is the way to unmute. A finished guide stays closed later.
namespace
{
void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

HarmosineWindow* shownWindow()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    auto* processor = holder != nullptr ? holder->processor.get() : nullptr;
    return processor != nullptr ? dynamic_cast<HarmosineWindow*> (processor->getActiveEditor()) : nullptr;
}

void click (juce::Button& button)
{
    // `triggerClick` posts the click as a message instead of running it at once, so the queue has
    // to be pumped before the effect can be checked.
    button.triggerClick();
    pumpMessages (20);
}

bool storedMute (const TemporaryHome& home)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vevudurur Release";
    options.filenameSuffix = ".settings";
    // Defaults to muted, so a false result proves that the unmute was written to the file.
    return juce::PropertiesFile (home.settingsFile(), options).getBoolValue ("vevudururInputMuted", true);
}
} // namespace

TEST (SetupGuideFirstStart, UnmutesThroughTheShellAndStaysClosedOnceFinished)
{
    TemporaryHome home;
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI gui;

    {
        VevudururMacApp app;
        app.initialise ({});
        auto* window = shownWindow();
        ASSERT_NE (window, nullptr);
        auto& editor = window->editor;
        auto& card = editor.setupCard;
        // Waits up to about a second, 50 rounds of 20 ms, for the card to appear.
        for (int i = 0; i < 50 && ! card.isVisible(); ++i)
            pumpMessages (20);
        ASSERT_TRUE (card.isVisible()) << "the guide opens by itself on the first start";
        EXPECT_TRUE (card.chooseInterfaceButton.isVisible());

        auto& processor = editor.processor;
        ASSERT_TRUE (processor.inputMuted.load()) << "a new user starts muted";
        click (card.nextButton);
        ASSERT_TRUE (card.enableInputButton.isVisible());
        click (card.enableInputButton);
        EXPECT_FALSE (processor.inputMuted.load());
        EXPECT_FALSE (storedMute (home)) << "the shell stored the unmute";

        // Stands in for a played note: with a peak of 0.1 the refreshed step has to enable the
        // next button.
        processor.inputPeak.store (0.1f);
        card.refreshStep();
        ASSERT_TRUE (card.nextButton.isEnabled());
        click (card.nextButton);
        click (card.nextButton);
        EXPECT_FALSE (card.isVisible());
        EXPECT_EQ (home.setupFile().loadFileAsString(), "{\"guideVersion\":1}");
        app.shutdown();
    }
    {
        VevudururMacApp app;
        app.initialise ({});
        auto* window = shownWindow();
        ASSERT_NE (window, nullptr);
        // A fixed wait, because the guide staying closed is no event to poll for. The
        // `firstRunDone` check shows that the wait was long enough for the editor to decide.
        pumpMessages (300);
        EXPECT_TRUE (window->editor.firstRunDone) << "the editor looked";
        EXPECT_FALSE (window->editor.setupCard.isVisible());
        EXPECT_FALSE (window->editor.processor.inputMuted.load()) << "the unmute carried over";
        app.shutdown();
    }
}
