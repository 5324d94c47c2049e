// Renders the editor at its design size (and the window at its scaled size) into PNG files:
// the song mode's two pages, every amp-studio section and each floating card.
#include "editor/HarmosineWindow.h"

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

    std::cout << (ok ? "wrote " : "FAILED writing ") << count << " pictures to " << folder.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
