/*
 * Starts the standalone plug-in holder in a native window, connects the processor's mute and
 * settings hooks to this object, and takes it all down on quit. `initialise` builds the window,
 * then `attachToProcessor` caches a raw processor pointer that must be renewed when the holder
 * recreates the processor. Mute changes made here go through `setInputMuted`, which updates the
 * processor and, when settings are enabled, the settings file. Without a display only a bare
 * holder exists, so `holder()` returns null and menu commands do nothing. A quit request saves the
 * plug-in state and dismisses modal dialogs before `shutdown` releases the objects.
 */
#include "app/VevudururMacApp.h"

#include "app/SettingsFileOptions.h"
#include "processor/HarmosineProcessor.h"

#include <iostream>

namespace
{
// Numbering starts at 1 because JUCE menus reserve the ID 0 for "nothing chosen".
enum MenuItem
{
    audioSettingsItem = 1,
    saveStateItem,
    loadStateItem,
    resetStateItem,
    minimiseItem,
    zoomItem
};

constexpr const char* inputMutedKey = "vevudururInputMuted";

// Matches by button text among the window's direct children only; a null result means there is no
// such button to hide.
juce::TextButton* findOptionsButton (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == "Options")
                return button;
    return nullptr;
}
} // namespace

VevudururMacApp::VevudururMacApp()
{
    properties.setStorageParameters (vevudururSettingsOptions());
}

VevudururMacApp::~VevudururMacApp()
{
    // Both holders use the settings object that `properties` owns, so they must go before the
    // files are closed.
    headlessHolder = nullptr;
    mainWindow = nullptr;
    properties.closeFiles();
}

juce::StandalonePluginHolder* VevudururMacApp::holder() const
{
    return mainWindow != nullptr ? mainWindow->pluginHolder.get() : nullptr;
}

void VevudururMacApp::initialise (const juce::String& commandLine)
{
    // JUCE quotes an argument that contains blanks; accept the option with blanks around it either way.
    const bool selfTest = commandLine.trim().unquoted().trim() == "--verify-native-window";

    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        // The `false` after the settings pointer leaves its ownership with `properties`; the
        // holder must not delete it.
        headlessHolder = std::make_unique<juce::StandalonePluginHolder> (properties.getUserSettings(), false,
                                                                         juce::String(), nullptr,
                                                                         juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);
        return;
    }

    juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels;
    // The self-test asks for zero inputs and zero outputs, and gets no settings file, so a test
    // run leaves the user's settings alone.
    if (selfTest)
        channels.add ({ 0, 0 });
    juce::PropertiesFile* settings = selfTest ? nullptr : properties.getUserSettings();

    mainWindow = std::make_unique<VevudururMacWindow> ("Vevudurur", juce::Colour (0xff10161a), settings, false,
                                                       juce::String(), nullptr, channels, false);

    // Input starts muted unless a stored value says otherwise. The wrapper's own value is the
    // fallback for a missing key, so it has to be read before it is set to false below.
    bool initialMute = true;
    if (! selfTest && settings != nullptr)
        initialMute = settings->getBoolValue (inputMutedKey, (bool) holder()->getMuteInputValue().getValue());
    settingsEnabled = settings != nullptr;

    // The shell alone mutes, through the processor; the wrapper's own mute stays off.
    holder()->getMuteInputValue().setValue (false);

    mainWindow->setUsingNativeTitleBar (true);
    mainWindow->setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    if (auto* options = findOptionsButton (*mainWindow))
        options->setVisible (false);

    attachToProcessor (initialMute);
    holder()->getMuteInputValue().addListener (this);

    mainWindow->setMenuBar (this);
    mainWindow->setVisible (true);

    // The delay lets the message loop run for a while before the window is inspected.
    if (selfTest)
        juce::Timer::callAfterDelay (250, [this] { runSelfTest(); });
}

// Needs an existing `mainWindow`. If the cast fails, no hooks are installed and `setInputMuted`
// does nothing.
void VevudururMacApp::attachToProcessor (bool initialMute)
{
    processor = dynamic_cast<HarmosineProcessor*> (mainWindow->getAudioProcessor());
    if (processor == nullptr)
        return;

    setInputMuted (initialMute);
    processor->onShowAudioSettings = [this]
    {
        if (auto* h = holder())
            h->showAudioSettingsDialog();
    };
    // The hooks read the `processor` member at call time instead of capturing the pointer, so they
    // see null while a reset is under way.
    processor->onGetInputMuted = [this] { return processor != nullptr && processor->inputMuted.load(); };
    processor->onSetInputMuted = [this] (bool muted) { setInputMuted (muted); };
}

void VevudururMacApp::runSelfTest()
{
    if (mainWindow == nullptr)
        return;

    auto* options = findOptionsButton (*mainWindow);
    const bool hidden = options == nullptr || ! options->isVisible();

    bool peerHasButtons = false;
    if (auto* peer = mainWindow->getPeer())
    {
        const int required = juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasMaximiseButton
                             | juce::ComponentPeer::windowHasCloseButton;
        // All three bits must be set; a plain non-zero test would pass with just one button.
        peerHasButtons = (peer->getStyleFlags() & required) == required;
    }

    const bool passed = mainWindow->isUsingNativeTitleBar() && peerHasButtons
                        && mainWindow->getMenuBarComponent() != nullptr && hidden;

    std::cout << (passed ? "PASS" : "FAIL")
              << " native title bar, OS peer, traffic-light buttons, hidden custom Options, native menu\n"
              << std::flush;
    setApplicationReturnValue (passed ? 0 : 1);
    quit();
}

// Without a processor nothing is stored either. Otherwise the file is written at once, not left
// until shutdown.
void VevudururMacApp::setInputMuted (bool shouldBeMuted)
{
    if (processor == nullptr)
        return;
    processor->inputMuted.exchange (shouldBeMuted);
    if (settingsEnabled)
        if (auto* settings = properties.getUserSettings())
        {
            settings->setValue (inputMutedKey, shouldBeMuted);
            settings->saveIfNeeded();
        }
}

// Turns a mute from the wrapper into one by the processor. Example: the value becomes true, the
// processor is muted, the value is later set back to false, and the callback for that returns at
// the first test, so there is no loop.
void VevudururMacApp::valueChanged (juce::Value& value)
{
    if (! (bool) value.getValue())
        return;
    setInputMuted (true);
    // The application is looked up again when the message runs, because it may have gone by then;
    // capturing `this` would risk a dangling pointer.
    juce::MessageManager::callAsync ([]
    {
        if (auto* app = dynamic_cast<VevudururMacApp*> (juce::JUCEApplication::getInstance()))
            if (auto* h = app->holder())
                h->getMuteInputValue().setValue (false);
    });
}

void VevudururMacApp::systemRequestedQuit()
{
    if (auto* h = holder())
        h->savePluginState();
    if (headlessHolder != nullptr)
        headlessHolder->savePluginState();

    // With a dialog open, this pass only dismisses it and asks again after 100 ms, giving the
    // dialog time to unwind; the repeated call saves the state again and then quits.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }
    quit();
}

void VevudururMacApp::shutdown()
{
    if (mainWindow != nullptr)
    {
        // The window must drop its pointer to this menu model, and the listener must be removed,
        // while the window and its holder still exist.
        mainWindow->setMenuBar (nullptr);
        holder()->getMuteInputValue().removeListener (this);
    }
    processor = nullptr;
    headlessHolder = nullptr;
    mainWindow = nullptr;
    // Saved last, so that settings changed while the holders are destroyed are written too.
    properties.saveIfNeeded();
}

juce::StringArray VevudururMacApp::getMenuBarNames()
{
    return { "Options", "Window" };
}

juce::PopupMenu VevudururMacApp::getMenuForIndex (int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (menuIndex == 0)
    {
        menu.addItem (audioSettingsItem, "Audio Settings...");
        menu.addSeparator();
        menu.addItem (saveStateItem, "Save current state...");
        menu.addItem (loadStateItem, "Load saved state...");
        menu.addSeparator();
        menu.addItem (resetStateItem, "Reset to default state");
    }
    else
    {
        menu.addItem (minimiseItem, "Minimise");
        menu.addItem (zoomItem, "Zoom");
    }
    return menu;
}

void VevudururMacApp::menuItemSelected (int menuItemID, int)
{
    auto* h = holder();
    if (h == nullptr)
        return;

    switch (menuItemID)
    {
        case audioSettingsItem: h->showAudioSettingsDialog(); break;
        case saveStateItem: h->askUserToSaveState(); break;
        case loadStateItem: h->askUserToLoadState(); break;
        case resetStateItem:
        {
            // The wrapper deletes and recreates the processor here: pick up the new one,
            // or the hooks would dangle and the new processor would start unmuted.
            const bool muted = processor != nullptr && processor->inputMuted.load();
            // Cleared before the reset deletes the processor, so no hook can reach the old object.
            processor = nullptr;
            mainWindow->resetToDefaultState();
            attachToProcessor (muted);
            break;
        }
        case minimiseItem: mainWindow->setMinimised (true); break;
        case zoomItem: mainWindow->setFullScreen (! mainWindow->isFullScreen()); break;
        default: break;
    }
}

void VevudururMacWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
