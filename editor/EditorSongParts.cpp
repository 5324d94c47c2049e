#include "editor/HarmosineEditor.h"
#include "library/ReleaseCatalog.h"

// The part box: the parts of the current tone's song, following the processor's current tone.

void HarmosineEditor::refreshPartChoices()
{
    const int tone = processor.currentTone.load();
    if (tone != partBoxTone)
    {
        partBoxTone = tone;
        partBox.clear (juce::dontSendNotification);
        const auto song = (size_t) songIndexOfTone (tone);
        if (song < songGroups.size())
            for (int part : songGroups[song])
                partBox.addItem (sectionLabel (part), part + 1);
        partBox.setSelectedId (tone + 1, juce::dontSendNotification);
    }
    partBox.setVisible (! cachedAmpMode);
    partBox.setEnabled (processor.learnState.load() == 0);
}
