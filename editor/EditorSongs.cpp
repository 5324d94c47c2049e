#include "editor/HarmosineEditor.h"

// The song navigation: the browser behind "Browse tones" and the song a tone belongs to.

int HarmosineEditor::songIndexOfTone (int tone) const
{
    for (size_t k = 0; k < songGroups.size(); ++k)
        if (std::find (songGroups[k].begin(), songGroups[k].end(), tone) != songGroups[k].end())
            return (int) k;
    return 0;
}

void HarmosineEditor::showSongMenu()
{
    if (isBusy() || processor.ampMode.load())
        return;
    processor.favorites.reload(); // marks saved by another window
    auto browser = std::make_unique<SongBrowser> (*this);
    songBrowser = browser.get();
    juce::CallOutBox::launchAsynchronously (std::move (browser), chooseSongButton.getBounds(), this);
    if (songBrowser != nullptr)
        songBrowser->restoreScroll(); // the box has laid the browser out by now
}
