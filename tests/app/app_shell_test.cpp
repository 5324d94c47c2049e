/*
 * Starts the standalone application in two ways and checks what it leaves behind. The window
 * self-test runs as a child process and is judged by its exit code and output; the other tests
 * build `VevudururMacApp` in this process and reach the processor through JUCE's plug-in holder.
 * They give each start a block of its own inside one `TemporaryHome`, so the second start has to
 * read back what the first one saved.
 */
#include "app/VevudururMacApp.h"
#include "processor/HarmosineProcessor.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

HarmosineProcessor* runningProcessor()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    // Null when no holder exists or when it holds another kind of processor, so callers assert on
    // the result before using it.
    return holder != nullptr ? dynamic_cast<HarmosineProcessor*> (holder->processor.get()) : nullptr;
}

bool storedMute (const TemporaryHome& home)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vevudurur Release";
    options.filenameSuffix = ".settings";
    juce::PropertiesFile file (home.settingsFile(), options);
    // Reads the file anew on each call, past any copy the application has in memory. An absent key
    // counts as not muted, so a true result proves that the mute was written.
    return file.getBoolValue ("vevudururInputMuted", false);
}

int runApplication (const juce::StringArray& arguments, juce::String& output)
{
    juce::ChildProcess child;
    juce::StringArray command { VEV_APP_PATH };
    command.addArray (arguments);
    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return -1;
    // Reading comes before waiting: it drains the pipe until the child closes it, so a child with
    // much output cannot block on a full pipe. A child that does not start is reported as -1.
    output = child.readAllProcessOutput();
    child.waitForProcessToFinish (30000);
    return (int) child.getExitCode();
}
} // namespace

TEST (ApplicationShell, WindowSelfTestPassesAndLeavesSettingsAlone)
{
    TemporaryHome home;
    // The second argument has spaces around it and must be recognised just the same.
    for (const char* argument : { "--verify-native-window", "  --verify-native-window  " })
    {
        juce::String output;
        EXPECT_EQ (runApplication ({ argument }, output), 0) << argument;
        const auto lines = juce::StringArray::fromLines (output.trimEnd());
        ASSERT_EQ (lines.size(), 1) << output;
        EXPECT_TRUE (lines[0].startsWith ("PASS")) << output;
        EXPECT_FALSE (home.settingsFolder().exists());
    }
}

TEST (ApplicationShell, MuteIsStoredFallsBackAndSurvivesRestartAndReset)
{
    TemporaryHome home;
    // Run as the standalone application does, so JUCE installs its X error handlers.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI gui;

    {
        VevudururMacApp app;
        app.initialise ({});
        auto* processor = runningProcessor();
        ASSERT_NE (processor, nullptr);
        auto& holderMute = juce::StandalonePluginHolder::getInstance()->getMuteInputValue();
        EXPECT_FALSE ((bool) holderMute.getValue());

        processor->onSetInputMuted (false);
        EXPECT_FALSE (processor->inputMuted.load());

        // Ticking the wrapper's own mute mutes through the processor, is stored, and falls back.
        holderMute.setValue (true);
        // The value's listeners and the fall-back run through the message loop, which the
        // window's editor shares: wait for them rather than for a fixed time.
        for (int i = 0; i < 100 && ! (processor->inputMuted.load() && ! (bool) holderMute.getValue()); ++i)
            pumpMessages (20);
        // The loop above allows about two seconds, 100 rounds of 20 ms, and also ends when the
        // time runs out. These checks are what decides.
        EXPECT_TRUE (processor->inputMuted.load());
        EXPECT_TRUE (processor->onGetInputMuted());
        EXPECT_FALSE ((bool) holderMute.getValue());
        EXPECT_TRUE (storedMute (home));

        app.shutdown();
    }
    {
        VevudururMacApp app;
        app.initialise ({});
        auto* processor = runningProcessor();
        ASSERT_NE (processor, nullptr);
        EXPECT_TRUE (processor->inputMuted.load()) << "read back on the second start";

        // A reset recreates the processor: the mute and the hooks must carry over to the new one.
        app.menuItemSelected (4, 0);
        // The pointer from before the reset must not be used any more, so the processor is looked
        // up again.
        auto* fresh = runningProcessor();
        ASSERT_NE (fresh, nullptr);
        EXPECT_TRUE (fresh->inputMuted.load());
        ASSERT_TRUE (fresh->onSetInputMuted != nullptr && fresh->onGetInputMuted != nullptr
                     && fresh->onShowAudioSettings != nullptr);
        // Calls the hook on the new processor to show that it is connected to the shell: the flag,
        // the getter and the stored setting all have to follow.
        fresh->onSetInputMuted (false);
        EXPECT_FALSE (fresh->inputMuted.load());
        EXPECT_FALSE (fresh->onGetInputMuted());
        EXPECT_FALSE (storedMute (home));
        app.shutdown();
    }
}

TEST (ApplicationShell, ToneAndControlsSurviveQuitAndStart)
{
    TemporaryHome home;
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI gui;

    {
        VevudururMacApp app;
        app.initialise ({});
        auto* processor = runningProcessor();
        ASSERT_NE (processor, nullptr);
        processor->selectTone (183);
        auto* drive = processor->parameters.getParameter ("drive");
        // Comes after `selectTone`, which writes `drive` from the tone's row and would overwrite
        // this value.
        drive->setValueNotifyingHost (drive->convertTo0to1 (0.123f));
        processor->levelMatching.exchange (false);
        app.systemRequestedQuit(); // the quit road saves the plug-in state
        app.shutdown();
    }
    {
        VevudururMacApp app;
        app.initialise ({});
        auto* processor = runningProcessor();
        ASSERT_NE (processor, nullptr);
        EXPECT_EQ (processor->currentTone.load(), 183);
        // The value has been through the normalised range and the saved state, so it is compared
        // with a small tolerance.
        EXPECT_NEAR (processor->getParameterValue ("drive"), 0.123f, 1e-3f);
        EXPECT_FALSE (processor->levelMatching.load());
        EXPECT_TRUE (processor->getStatusText().endsWith (" restored. Play once to calibrate all tones."))
            << processor->getStatusText();
        app.shutdown();
    }
}
