// Renders the editor at its design size (and the window at its scaled size) into PNG files:
// the song mode's two pages, every amp-studio section, every amp face on the amp page, each
// floating card and the account card in each of its states, the whole pedal board, the tuner
// on a note and the preset dialogs.
#include "editor/HarmosineWindow.h"
#include "processor/ParameterLayout.h"

#include <cmath>
#include <iostream>

namespace
{
bool save (juce::Component& component, const juce::File& file)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: vev_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    // Started as the standalone application starts the framework, which then installs its X
    // error handlers before the preset dialogs go on the desktop.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    HarmosineProcessor processor;
    bool ok = true;
    int count = 0;
    auto shoot = [&] (juce::Component& c, const juce::String& name)
    {
        ok = save (c, folder.getChildFile (name + ".png")) && ok;
        ++count;
    };

    {
        HarmosineWindow window (processor);
        shoot (window, "window");
    }

    HarmosineEditor editor (processor);
    editor.setSection (0);
    shoot (editor, "song-match");
    editor.setSection (3);
    shoot (editor, "song-amp");

    // The song side: the match graph while capturing and once matched (made-up curves near
    // the tone's own target), the browser of "Browse tones" and the sidebar's favourites.
    {
        editor.setSection (0);
        const auto target = editor.referenceCurve.linked;
        for (int i = 0; i < profileBandCount; ++i)
        {
            const float wobble = 4.0f * std::sin ((float) i * 0.11f);
            editor.liveDisplay[(size_t) i] = target[(size_t) i] - 9.0f + wobble;
            editor.matchEqDisplay[(size_t) i] = -0.8f * wobble + 2.0f;
            editor.matchEqDisplay[(size_t) (profileBandCount + i)] = -0.6f * wobble - 1.0f;
        }
        processor.learnState.store (2);
        shoot (editor, "song-match-capturing");
        processor.learnState.store (0);
        processor.matchValid.store (true);
        editor.liveCurve.valid = true;
        editor.outputModeBox.box.setSelectedId (3, juce::dontSendNotification);
        shoot (editor, "song-match-matched");
        processor.matchValid.store (false);
        editor.timerCallback();

        editor.showSongMenu();
        shoot (editor, "song-browser");
        if (auto* browser = editor.songBrowser.getComponent())
        {
            browser->list.selectRow (0);
            browser->activateRow(); // the first song expands or its only tone loads
            shoot (editor, "song-browser-first-song");
            if (editor.songBrowser != nullptr)
            {
                browser->favouritesButton.triggerClick();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                shoot (editor, "song-browser-favorites");
            }
        }
        editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        if (editor.songBrowser != nullptr)
            if (auto* box = editor.songBrowser->findParentComponentOfClass<juce::CallOutBox>())
                box->dismiss();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        shoot (editor.sidebar, "song-sidebar");
        editor.sidebar.favouritesButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        shoot (editor.sidebar, "song-sidebar-favorites");
        editor.sidebar.allTonesButton.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        editor.setSection (3);
    }

    const std::pair<juce::Button*, const char*> cards[] { { &editor.tunerTab, "card-tuner" },
                                                          { &editor.looperTab, "card-looper" },
                                                          { &editor.metronomeButton, "card-metronome" },
                                                          { &editor.accountButton, "card-account" } };
    for (auto [button, name] : cards)
    {
        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        shoot (editor, name);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
    // The account card in each state the connection reports, shown without the network.
    using AccountStatus = vevudururCloud::Connection::Status;
    const juce::String firstMessage = AccountStatus().accountMessage;
    const std::pair<AccountStatus, const char*> accountStates[] {
        { { false, false, false, false, {}, firstMessage }, "card-account-signed-out" },
        { { true, false, false, false, {}, firstMessage }, "card-account-checking" },
        { { false, true, false, false, {}, firstMessage }, "card-account-connected" },
        { { true, true, false, true, {}, "Opening Google in your browser..." }, "card-account-pending" },
        { { false, true, true, false, "player@example.com", "Signed in." }, "card-account-signed-in" },
        { { true, true, false, false, {}, "Signing out..." }, "card-account-signing-out" },
        { { false, true, false, false, {},
            "Signed out locally. Server revocation could not be confirmed; the session expires within 7 days." },
          "card-account-signed-out-locally" },
    };
    editor.accountButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    for (const auto& [status, name] : accountStates)
    {
        editor.accountCard.showStatus (status);
        shoot (editor, name);
    }
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    editor.openSetupGuide();
    shoot (editor, "card-setup");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    // The amp studio, entered the way a restored state would: the next tick follows the mode.
    processor.ampMode.store (true);
    editor.timerCallback();
    const char* const sections[] { nullptr, "studio-eq", "studio-effects", "studio-amp", "studio-cabinet", "studio-pedals" };
    for (int s = 1; s <= 5; ++s)
    {
        editor.setSection (s);
        shoot (editor, sections[s]);
    }
    // Every amp face in place on the amp page, chosen from the amp model box.
    for (int id : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 101 })
    {
        editor.setSection (3);
        editor.ampModelBox.setSelectedId (id, juce::sendNotificationSync);
        editor.timerCallback();
        shoot (editor, "studio-amp-" + juce::String (id == 101 ? "heavy-metal" : juce::String (id - 1)));
    }
    // The microphone studio in use (one microphone angled, the other turned sideways) and a
    // shaped equaliser, each also on its own.
    const auto set = [&processor] (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    for (auto [id, plain] : { std::pair<const char*, float> { "amp", 0.0f }, { "cabMicMode", 1.0f }, { "micBOn", 1.0f }, { "micAType", 1.0f },
                              { "micBType", 9.0f }, { "micAPan", -12.0f }, { "micBLevel", -6.0f } })
        set (id, plain);
    editor.setSection (4);
    shoot (editor, "studio-cabinet-mics");
    shoot (editor.micPad, "view-mic-pad");
    for (auto [id, plain] : { std::pair<const char*, float> { "gEq62", 6.0f }, { "gEq250", -4.5f }, { "gEq2000", 3.0f },
                              { "gEq8000", -9.0f }, { "eq750", 2.0f } })
        set (id, plain);
    editor.setSection (1);
    shoot (editor, "studio-eq-shaped");
    shoot (editor.outputEqView, "view-eq-curve");

    // The whole board with every pedal type, one bypassed and one slot empty; the tuner
    // showing a flat string; the preset dialogs.
    for (int p = 0; p < 8; ++p)
    {
        auto* type = processor.parameters.getParameter (pedalSlotParameterId (p, "Type"));
        type->setValueNotifyingHost (type->convertTo0to1 ((float) ((p + 1) % 8)));
        processor.parameters.getParameter (pedalSlotParameterId (p, "On"))->setValueNotifyingHost (p == 2 ? 0.0f : 1.0f);
    }
    editor.setSection (5);
    shoot (editor.pedalCanvas, "studio-pedal-board-full");
    editor.tunerTab.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    editor.tunerCard.note = 45;
    editor.tunerCard.cents = -12.0f;
    editor.tunerCard.frequency = 108.5f;
    shoot (editor, "card-tuner-flat");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    editor.savePresetButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    for (const char* title : { "Save custom amp preset", "Couldn't save preset" })
    {
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        if (dialog == nullptr || dialog->getName() != title)
        {
            std::cerr << "no dialog \"" << title << "\"\n";
            ok = false;
            break;
        }
        if (auto* field = dialog->getTextEditor ("name"))
            field->setText ("my/lead");
        shoot (*dialog, juce::String ("dialog-") + (dialog->getTextEditor ("name") != nullptr ? "save-preset" : "save-refused"));
        dialog->exitModalState (dialog->getTextEditor ("name") != nullptr ? 1 : 0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    // The effects with every pedal on, tempo sync and a stored legacy room; then the looper
    // card in the states its looper publishes, on a prepared processor.
    for (auto [id, plain] : { std::pair { "delayOn", 1.0f }, { "chorusOn", 1.0f }, { "reverbOn", 1.0f }, { "chorusMix", 0.4f },
                              { "delay", 0.2f }, { "delaySync", 1.0f }, { "roomIr", 3.0f } })
        set (id, plain);
    editor.setSection (2);
    shoot (editor, "studio-effects-all-on");
    set ("roomIr", 0.0f);
    set ("delaySync", 0.0f);

    processor.prepareToPlay (48000.0, 512);
    editor.looperTab.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    const struct
    {
        int state, length, position;
        const char* name;
    } loops[] { { 1, 0, 18 * 48000, "card-looper-recording" }, { 2, 8 * 48000, 6 * 48000, "card-looper-playing" },
                { 3, 8 * 48000, 3 * 48000, "card-looper-overdubbing" }, { 4, 8 * 48000, 0, "card-looper-stopped" } };
    for (const auto& loop : loops)
    {
        processor.looperState.store (loop.state);
        processor.looperLength.store (loop.length);
        processor.looperPosition.store (loop.position);
        editor.timerCallback();
        shoot (editor, loop.name);
    }

    std::cout << (ok ? "wrote " : "FAILED writing ") << count << " pictures to " << folder.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
