#pragma once

#include "editor/looks/EditorLooks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class HarmosineEditor;

// How the song browser was left, so that one opened again for the same tone looks the same.
struct SongBrowserMemory
{
    bool valid = false;
    bool favouritesTab = false;
    juce::String searchText;
    std::vector<int> expandedSongs;
    int selectedSong = -1, selectedTone = -1;
    int scrollPosition = 0;
    int toneAtSave = -1;
};

// The pop-up song browser of "Browse tones": every song, expandable into its tones, or the
// favourite tones alone, with a search box, a star per tone and a "Load tone" button. It lives
// in a call-out box and reaches the editor only through a weak reference.
class SongBrowser : public juce::Component,
                    public juce::ListBoxModel
{
public:
    explicit SongBrowser (HarmosineEditor&);
    ~SongBrowser() override;

    struct Row
    {
        int song, tone; // tone -1: the song's own row
        bool operator== (const Row& other) const { return song == other.song && tone == other.tone; }
    };

    // One list row's component: the favourite star; clicks elsewhere on the row reach the list.
    class StarRow : public juce::Component
    {
    public:
        StarRow();
        void resized() override;
        juce::TextButton star;
    };

    void rebuildRows (bool keepSelection);
    void activateRow();
    void saveState();
    // After the call-out box has laid the browser out: the remembered scroll position.
    void restoreScroll();

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override { return (int) rows.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    juce::String getNameForRow (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int row) override;
    void returnKeyPressed (int) override { activateRow(); }

    // The tone a row stands for: its own, or a one-tone song's only tone; -1 for a song row
    // that expands.
    int toneOfRow (int row) const;
    bool expands (int song) const;

    juce::Component::SafePointer<HarmosineEditor> editor;
    juce::LookAndFeel_V4 look;
    editorLooks::CardButtonLook cardLook;
    juce::TextEditor searchBox;
    juce::ListBox list { "Tone library", this };
    juce::TextButton loadButton { "Load tone" };
    juce::TextButton allSongsButton { "All songs" }, favouritesButton { "Favorites" };
    bool favouritesTab = false;
    int currentTone = 0;
    std::vector<Row> rows;
    std::vector<int> expandedSongs;
    int songsShown = 0, tonesShown = 0;

private:
    bool restored = false;

    JUCE_DECLARE_NON_COPYABLE (SongBrowser)
};
