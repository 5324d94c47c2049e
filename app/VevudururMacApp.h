#pragma once

#include "app/VevudururMacWindow.h"

class HarmosineProcessor;

// The executable's application object: starts the standalone holder, shows the
// processor's editor in a native window with menus, keeps the live-input mute in the
// settings file and quits in order.
class VevudururMacApp : public juce::JUCEApplication,
                        public juce::MenuBarModel,
                        private juce::Value::Listener
{
public:
    VevudururMacApp();
    ~VevudururMacApp() override;

    const juce::String getApplicationName() override { return "Vevudurur"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void setInputMuted (bool shouldBeMuted);

private:
    void valueChanged (juce::Value& value) override;
    void attachToProcessor (bool initialMute);
    void runSelfTest();
    juce::StandalonePluginHolder* holder() const;

    HarmosineProcessor* processor = nullptr;
    bool settingsEnabled = false;
    juce::ApplicationProperties properties;
    std::unique_ptr<VevudururMacWindow> mainWindow;
    std::unique_ptr<juce::StandalonePluginHolder> headlessHolder;
};
