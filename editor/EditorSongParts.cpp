#include "editor/EditorText.h"
#include "editor/HarmosineEditor.h"
#include "library/ReleaseCatalog.h"

#include <algorithm>

// The song list that the part box, the song browser and the sidebar share, and the part box
// itself: the parts of the current tone's song, following the processor's current tone.

void HarmosineEditor::buildSongList()
{
    for (int tone = 0; tone < getToneCount(); ++tone)
    {
        if (! isLibraryTone (tone) || ! isListedTone (tone))
            continue;
        const auto name = songDisplayName (getToneSongName (tone));
        auto found = std::find (songNames.begin(), songNames.end(), name);
        if (found == songNames.end())
        {
            songNames.push_back (name);
            songGroups.emplace_back();
            found = songNames.end() - 1;
        }
        songGroups[(size_t) (found - songNames.begin())].push_back (tone);
    }
    for (auto& group : songGroups)
        std::stable_sort (group.begin(), group.end(),
                          [] (int a, int b) { return tonePartTimeKey (a) < tonePartTimeKey (b); });
}

int HarmosineEditor::songIndexOfTone (int tone) const
{
    for (size_t k = 0; k < songGroups.size(); ++k)
        if (std::find (songGroups[k].begin(), songGroups[k].end(), tone) != songGroups[k].end())
            return (int) k;
    return 0;
}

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
