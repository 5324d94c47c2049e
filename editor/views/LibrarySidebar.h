#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class HarmosineEditor;

// The library sidebar left of the pages: a row per song (or per favourite tone) with its
// key badge, title, style line and star; a click chooses the song's tone, a click on the
// star marks or unmarks it.
class LibrarySidebar : public juce::Component,
                       public juce::ListBoxModel
{
public:
    explicit LibrarySidebar (HarmosineEditor&);
    ~LibrarySidebar() override;

    struct Row
    {
        int song, tone;
        bool operator== (const Row& other) const { return song == other.song && tone == other.tone; }
    };

    // Lists the songs (or favourite tones) that match the search; reveal scrolls the current
    // tone's row into view instead of keeping the scroll position.
    void rebuildRows (bool reveal);
    // Follows the favourites and the current tone; rebuilds only when either changed (or forced).
    void refresh (bool force);
    void activateRow (int row);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override { return (int) rows.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::String getNameForRow (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override { activateRow (row); }
    juce::String getTooltipForRow (int row) override;

    // The tone a row's star stands for: in the song list the current song's row stands for
    // the current tone.
    int starTone (int row) const;
    bool showsFavouritesOnly() const { return favouritesOnly; }

    HarmosineEditor& editor;
    juce::TextEditor searchBox;
    juce::TextButton allTonesButton { "All tones" }, favouritesButton { "Favorites" };
    juce::ListBox list { "Tone library", this };
    std::vector<Row> rows;

private:
    bool favouritesOnly = false;
    int lastTone = -1;
    juce::String favouritesSignature;

    JUCE_DECLARE_NON_COPYABLE (LibrarySidebar)
};
