/*
 * Keeps a combo box in step with the preset files on disk and passes saves and loads to the
 * processor. Box item i stands for presetFiles[i], so the list and the box must be refilled
 * together; a selected index then leads straight to its file. A successful save refills both. A
 * failed save or load ends in a message box with the processor's error text.
 */
#include "editor/HarmosineEditor.h"

// The amp preset box and its save dialog; the processor checks names, files and modes and
// the editor shows its verdict.

void HarmosineEditor::refreshPresetChoices()
{
    presetFiles = processor.listPresets ({});
    presetBox.clear (juce::dontSendNotification);
    // Ids start at 1 because a ComboBox reserves 0 for "nothing selected": file 0 gets id 1.
    for (int i = 0; i < presetFiles.size(); ++i)
        presetBox.addItem (presetFiles.getReference (i).getFileNameWithoutExtension(), i + 1);
    presetBox.setTextWhenNothingSelected (presetFiles.isEmpty() ? "No saved presets yet" : "Load a saved preset...");
}

void HarmosineEditor::showSavePresetDialog()
{
    if (! processor.ampMode.load() || processor.learnState.load() != 0)
        return;
    auto* window = new juce::AlertWindow ("Save custom amp preset",
                                          "Saves your amp, cabinet, pedalboard, effects and EQ. Global output, gate, audio "
                                          "routing and guitar calibration are not changed when loading.",
                                          juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", {}, "Preset name", false);
    auto* field = window->getTextEditor ("name");
    field->setInputRestrictions (64);
    field->setTitle ("Preset name");
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback runs after this method has returned, when the editor or the dialog may be gone;
    // a SafePointer turns null in that case.
    juce::Component::SafePointer<HarmosineEditor> safe (this);
    juce::Component::SafePointer<juce::AlertWindow> dialog (window);
    // The closing true has the window deleted on dismissal, after the callback has read the name,
    // so nothing here deletes it.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safe, dialog] (int result)
    {
        if (safe == nullptr || dialog == nullptr || result != 1)
            return;
        const auto name = dialog->getTextEditorContents ("name").trim();
        const auto saved = safe->processor.savePreset (name, {});
        if (saved.failed())
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't save preset",
                                                    saved.getErrorMessage(), {}, safe.getComponent());
            return;
        }
        safe->refreshPresetChoices();
        // Must follow the refresh, which sets this same text to its own prompt.
        safe->presetBox.setTextWhenNothingSelected ("Saved: " + name);
    }), true);
    // Typing goes to the name, and Return and Escape reach the dialog's buttons through it.
    field->grabKeyboardFocus();
}

void HarmosineEditor::loadSelectedPreset()
{
    const int i = presetBox.getSelectedItemIndex();
    // The index is -1 when nothing is selected.
    if (i < 0 || i >= presetFiles.size())
        return;
    const auto file = presetFiles[i];
    const auto loaded = processor.loadPreset (file);
    // Cleared so that choosing the same preset again loads it again.
    presetBox.setSelectedId (0, juce::dontSendNotification);
    if (loaded.failed())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't load preset",
                                                loaded.getErrorMessage(), {}, this);
        return;
    }
    presetBox.setTextWhenNothingSelected ("Loaded: " + file.getFileNameWithoutExtension());
    setSection (3);
}
