/*
 * Builds and drives a searchable list of songs and tones in which one click loads a tone or opens
 * a song. The tab, search text, favourites and expanded songs decide the content of rows, which
 * rebuildRows refills from the editor's song groups; the list callbacks then look everything up by
 * row index. Clicks, the return key and the button meet in activateRow, which acts on the list's
 * selected row. The state is written to the editor's browserMemory when a tone is loaded and on
 * destruction, and the constructor reads it back. Code that changes what rows depends on must call
 * rebuildRows, or list and rows disagree.
 */
#include "editor/views/SongBrowser.h"

#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/SongText.h"
#include "editor/looks/EditorFont.h"
#include "library/ReleaseCatalog.h"

namespace
{
constexpr int rowHeight = 52;

juce::String star (bool favourite) { return juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)); }

template <typename T>
bool holds (const std::vector<T>& v, const T& x) { return std::find (v.begin(), v.end(), x) != v.end(); }
} // namespace

SongBrowser::StarRow::StarRow()
{
    setInterceptsMouseClicks (false, true);
    star.getProperties().set ("studioStyle", "star");
    // Added hidden: refreshComponentForRow shows the star only on rows that stand for a single
    // tone.
    addChildComponent (star);
}

// In a 52-pixel row this gives a 34 by 34 button, 9 pixels from top and bottom and 8 from the
// right edge.
void SongBrowser::StarRow::resized() { star.setBounds (getWidth() - 42, 9, 34, getHeight() - 18); }

//==============================================================================
SongBrowser::SongBrowser (HarmosineEditor& owner) : editor (&owner)
{
    auto& processor = owner.processor;
    currentTone = processor.currentTone.load();
    const auto memory = owner.browserMemory;
    // The memory counts only for the tone it was saved with. After a change of tone elsewhere the
    // browser starts afresh, with the current tone's song open and scrolled into view.
    restored = memory.valid && memory.toneAtSave == currentTone;
    if (restored)
    {
        favouritesTab = memory.favouritesTab;
        expandedSongs = memory.expandedSongs;
        searchBox.setText (memory.searchText, juce::dontSendNotification);
    }
    else if (const int song = owner.songIndexOfTone (currentTone); expands (song))
        expandedSongs.push_back (song);

    look.setColour (juce::TextButton::textColourOffId, Palette::text);
    look.setColour (juce::TextButton::buttonColourId, Palette::control);
    setLookAndFeel (&look);
    for (auto* b : { &allSongsButton, &favouritesButton, &loadButton })
        b->setLookAndFeel (&cardLook);
    allSongsButton.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    favouritesButton.setColour (juce::TextButton::buttonOnColourId, Palette::warm);
    searchBox.setTextToShowWhenEmpty ("Search artist, song or tone...", Palette::textMuted);
    searchBox.setTitle ("Search tones");
    searchBox.setColour (juce::TextEditor::backgroundColourId, Palette::control);
    searchBox.setColour (juce::TextEditor::textColourId, Palette::text);
    list.setColour (juce::ListBox::backgroundColourId, Palette::surface);
    list.setRowHeight (rowHeight);
    list.setTitle ("Songs and tone variants");
    for (auto* c : std::initializer_list<juce::Component*> { &searchBox, &list, &loadButton, &allSongsButton, &favouritesButton })
        addAndMakeVisible (*c);

    allSongsButton.onClick = [this]
    {
        favouritesTab = false;
        rebuildRows (false);
    };
    favouritesButton.onClick = [this]
    {
        favouritesTab = true;
        rebuildRows (false);
    };
    searchBox.onTextChange = [this] { rebuildRows (false); };
    searchBox.onReturnKey = [this] { activateRow(); };
    loadButton.onClick = [this] { activateRow(); };

    // Calls resized(), so the list has its real height before the view height is used for centring
    // below.
    setSize (600, 480);
    rebuildRows (false);

    if (restored)
    {
        // Looked up by song and tone, not by index, because the same row may now stand elsewhere.
        // If it is gone, or nothing was selected (-1, -1), the first row chosen by rebuildRows
        // stays selected.
        const auto found = std::find (rows.begin(), rows.end(), Row { memory.selectedSong, memory.selectedTone });
        if (found != rows.end())
            list.selectRow ((int) (found - rows.begin()), true);
        list.getViewport()->setViewPosition (0, memory.scrollPosition);
        return;
    }
    const int song = owner.songIndexOfTone (currentTone);
    for (int i = 0; i < getNumRows(); ++i)
    {
        const auto& r = rows[(size_t) i];
        // A one-tone song has no tone row, so its song row is the match. With more tones the match
        // is the tone's own row, which exists because the song was put into expandedSongs above.
        if (r.song == song && (r.tone == currentTone || (r.tone < 0 && owner.songGroups[(size_t) song].size() == 1)))
        {
            list.selectRow (i, true);
            const int viewHeight = list.getViewport()->getViewHeight();
            // Centres the row: with a view 314 pixels high, row 10 gives 520 - (314 - 52) / 2 =
            // 389. Rows near the top would give a negative value, hence the lower limit of 0.
            list.getViewport()->setViewPosition (0, juce::jmax (0, i * rowHeight - (viewHeight - rowHeight) / 2));
            break;
        }
    }
}

SongBrowser::~SongBrowser()
{
    // Must come first: it reads the selection and scroll position from the list, which is empty
    // once its model is taken away below.
    saveState();
    // A look must not be destroyed while a component still uses it. The browser itself outlives
    // its member look, so it lets go here. The star buttons also use cardLook, but they go with
    // the list, which is declared after cardLook and so destroyed before it.
    setLookAndFeel (nullptr);
    for (auto* b : { &allSongsButton, &favouritesButton, &loadButton })
        b->setLookAndFeel (nullptr);
    list.setModel (nullptr);
}

void SongBrowser::restoreScroll()
{
    if (editor != nullptr && editor->browserMemory.valid && editor->browserMemory.toneAtSave == currentTone)
        list.getViewport()->setViewPosition (0, editor->browserMemory.scrollPosition);
}

bool SongBrowser::expands (int song) const
{
    // False for an index out of range too, so callers may pass -1 for "no song".
    return editor != nullptr && song >= 0 && song < (int) editor->songGroups.size()
           && editor->songGroups[(size_t) song].size() >= 2;
}

int SongBrowser::toneOfRow (int row) const
{
    if (editor == nullptr || row < 0 || row >= (int) rows.size())
        return -1;
    const auto& r = rows[(size_t) row];
    if (r.tone >= 0)
        return r.tone;
    // front() relies on rebuildRows making no row for a song without tones. A song with the single
    // tone 7 gives 7; one with tones 7 and 8 gives -1.
    return expands (r.song) ? -1 : editor->songGroups[(size_t) r.song].front();
}

//==============================================================================
void SongBrowser::rebuildRows (bool keepSelection)
{
    // Selection and scroll position are taken before rows is cleared, as the index means something
    // only in the old rows.
    const int selectedIndex = list.getSelectedRow();
    const bool hadRow = selectedIndex >= 0 && selectedIndex < getNumRows();
    const Row selected = hadRow ? rows[(size_t) selectedIndex] : Row { -1, -1 };
    const int position = list.getViewport()->getViewPositionY();

    rows.clear();
    songsShown = tonesShown = 0;
    if (editor == nullptr)
        return;

    allSongsButton.setToggleState (! favouritesTab, juce::dontSendNotification);
    favouritesButton.setToggleState (favouritesTab, juce::dontSendNotification);

    // Artist, title and section label are searched as one string, so a query may run from one into
    // the next, but only in that order.
    const auto query = searchBox.getText().trim();
    for (int k : sortedSongOrder (editor->songNames))
    {
        const auto title = songTitleParts (editor->songNames[(size_t) k]);
        std::vector<int> matching;
        for (int t : editor->songGroups[(size_t) k])
            if ((! favouritesTab || editor->processor.isFavoriteTone (t))
                && (query.isEmpty() || (title.artist + " " + title.title + " " + sectionLabel (t)).containsIgnoreCase (query)))
                matching.push_back (t);
        if (matching.empty())
            continue;
        ++songsShown;
        // Counts matches in collapsed songs as well: three closed songs with 1, 3 and 2 matching
        // tones make three rows, but "3 songs / 6 tones" in the footer.
        tonesShown += (int) matching.size();
        // The favourites tab is a flat list of tones without song rows. In the other tab a search
        // does not open songs; it only narrows the tones of those already open.
        if (! favouritesTab)
            rows.push_back ({ k, -1 });
        if (favouritesTab || (expands (k) && holds (expandedSongs, k)))
            for (int t : matching)
                rows.push_back ({ k, t });
    }

    list.updateContent();
    // Selecting an index that is already selected notifies nobody. Clearing first makes
    // selectedRowsChanged run again, so the button text fits the row now at that index.
    list.deselectAllRows();
    if (! rows.empty())
    {
        int row = 0;
        if (keepSelection)
        {
            const auto found = std::find (rows.begin(), rows.end(), selected);
            // When the selected row has gone, its neighbour takes over: with the last of five
            // favourites removed, index 4 is limited to 3. An index of -1 becomes 0.
            row = found != rows.end() ? (int) (found - rows.begin()) : juce::jlimit (0, getNumRows() - 1, selectedIndex);
        }
        // The second argument means "do not scroll". A new search or tab therefore scrolls to the
        // first row, while a kept selection leaves the view to the line below.
        list.selectRow (row, keepSelection);
    }
    if (keepSelection)
        list.getViewport()->setViewPosition (0, position);
    loadButton.setEnabled (! rows.empty());
    repaint();
}

void SongBrowser::activateRow()
{
    const int row = list.getSelectedRow();
    // While the editor is busy or in amp mode, songs do not open or close either.
    if (editor == nullptr || editor->isBusy() || editor->processor.ampMode.load() || row < 0 || row >= getNumRows())
        return;
    const auto& r = rows[(size_t) row];
    if (r.tone < 0 && expands (r.song))
    {
        if (const auto found = std::find (expandedSongs.begin(), expandedSongs.end(), r.song); found != expandedSongs.end())
            expandedSongs.erase (found);
        else
            expandedSongs.push_back (r.song);
        // This clears rows and leaves r dangling, so r must not be used from here on.
        rebuildRows (true);
        return;
    }
    // Not -1 here, since rows that expand have returned above.
    editor->processor.selectTone (toneOfRow (row));
    currentTone = editor->processor.currentTone.load();
    // Saved with the new tone, so the next browser takes this state as its own.
    saveState();
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void SongBrowser::saveState()
{
    if (editor == nullptr)
        return;
    auto& memory = editor->browserMemory;
    memory.valid = true;
    memory.favouritesTab = favouritesTab;
    memory.searchText = searchBox.getText();
    memory.expandedSongs = expandedSongs;
    memory.scrollPosition = list.getViewport()->getViewPositionY();
    // The tone this browser last knew, not the processor's present one. If another tone was chosen
    // elsewhere meanwhile, the next browser does not restore this state.
    memory.toneAtSave = currentTone;
    const int row = list.getSelectedRow();
    const bool any = row >= 0 && row < getNumRows();
    memory.selectedSong = any ? rows[(size_t) row].song : -1;
    memory.selectedTone = any ? rows[(size_t) row].tone : -1;
}

//==============================================================================
void SongBrowser::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // activateRow works on the selection, so the clicked row is selected first, without scrolling.
    list.selectRow (row, true, true);
    activateRow();
}

void SongBrowser::selectedRowsChanged (int row)
{
    // The row is -1 when the selection is cleared, which gives the "Load tone" text.
    const bool songRowThatExpands = row >= 0 && row < getNumRows() && rows[(size_t) row].tone < 0 && expands (rows[(size_t) row].song);
    loadButton.setButtonText (songRowThatExpands ? "Show / hide tones" : "Load tone");
}

juce::String SongBrowser::getNameForRow (int row)
{
    if (editor == nullptr || row < 0 || row >= getNumRows())
        return {};
    const auto& r = rows[(size_t) row];
    const auto& displayName = editor->songNames[(size_t) r.song];
    if (r.tone < 0)
        return displayName;
    const auto label = sectionLabel (r.tone);
    return toneRole (label) + " / " + label + (favouritesTab ? " / " + songBaseName (displayName) : juce::String());
}

juce::Component* SongBrowser::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* starRow = dynamic_cast<StarRow*> (existing);
    if (starRow == nullptr)
    {
        // The list hands over ownership of the old component, so one that is not returned must be
        // deleted here. Null on a row's first use is fine.
        delete existing;
        starRow = new StarRow();
        starRow->star.setLookAndFeel (&cardLook);
    }
    auto& button = starRow->star;
    const int t = toneOfRow (row);
    if (editor == nullptr || t < 0)
    {
        button.setVisible (false);
        // Components are reused for other rows; without this the button would keep the handler of
        // its previous tone.
        button.onClick = nullptr;
        return starRow;
    }
    const bool favourite = editor->processor.isFavoriteTone (t);
    button.setVisible (true);
    button.setButtonText (star (favourite));
    button.setToggleState (favourite, juce::dontSendNotification);
    button.setColour (juce::TextButton::textColourOffId, favourite ? Palette::warm : Palette::textMuted);
    const auto what = sectionLabel (t) + " / " + songBaseName (getToneSongName (t));
    const auto title = favourite ? "Remove " + what + " from favorites" : "Add " + what + " to favorites";
    button.setTitle (title);
    button.setTooltip (title);
    // Captures the tone, not the row, whose index shifts as songs open or favourites change. The
    // safe pointer covers a browser closed before the posted rebuild runs.
    button.onClick = [safe = juce::Component::SafePointer<SongBrowser> (this), t]
    {
        if (safe == nullptr || safe->editor == nullptr)
            return;
        auto& processor = safe->editor->processor;
        processor.setFavoriteTone (t, ! processor.isFavoriteTone (t));
        // Later: the rebuild may delete the row whose button is being clicked.
        juce::MessageManager::callAsync ([safe]
                                         {
                                             if (safe != nullptr)
                                                 safe->rebuildRows (true);
                                         });
    };
    return starRow;
}

//==============================================================================
void SongBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int, bool selected)
{
    if (editor == nullptr || row < 0 || row >= getNumRows())
        return;
    if (selected)
    {
        g.setColour (Palette::accent.withAlpha (0.12f));
        g.fillRoundedRectangle (0.0f, 1.0f, (float) width, (float) rowHeight - 2.0f, 6.0f);
    }
    const auto& r = rows[(size_t) row];
    const auto& group = editor->songGroups[(size_t) r.song];
    const auto title = songTitleParts (editor->songNames[(size_t) r.song]);

    if (r.tone < 0)
    {
        // All the song's tones, not just those matching the search: a song of four with one match
        // still reads "4 tones", while the footer counts one.
        const auto n = group.size();
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (17.0f));
        g.drawText (n <= 1 ? "" : holds (expandedSongs, r.song) ? "-" : "+", 10, 5, 20, 24, juce::Justification::centred, true);
        g.setColour (Palette::text);
        g.setFont (editorFont (15.0f, juce::Font::bold));
        // Ends at width - 54, clear of the star, which starts at width - 42.
        g.drawFittedText (title.title, 36, 5, width - 90, 22, juce::Justification::centredLeft, 1);
        juce::String second;
        if (n <= 1)
        {
            const auto label = sectionLabel (group.front());
            const auto role = toneRole (label);
            second = joinedParts ({ title.artist, role, label });
            g.setColour (toneRoleColour (role));
        }
        else
        {
            second = joinedParts ({ title.artist, juce::String ((int) n) + " tones" });
            g.setColour (Palette::textMuted);
        }
        g.setFont (editorFont (12.0f));
        g.drawFittedText (second, 36, 28, width - 90, 18, juce::Justification::centredLeft, 1);
        return;
    }

    const auto label = sectionLabel (r.tone);
    const auto role = toneRole (label);
    g.setColour (toneRoleColour (role));
    g.fillRoundedRectangle (38.0f, 12.0f, 4.0f, 28.0f, 2.0f);
    g.setFont (editorFont (14.0f, juce::Font::bold));
    g.drawFittedText (label, 54, 5, width - 108, 22, juce::Justification::centredLeft, 1);
    g.setFont (editorFont (12.0f));
    // No song row stands above a tone in the favourites tab, so artist and title are named here.
    g.drawFittedText (favouritesTab ? joinedParts ({ title.artist, title.title, role }) : role, 54, 28, width - 108, 18,
                      juce::Justification::centredLeft, 1);
}

void SongBrowser::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (13.0f));
    juce::String footer;
    if (! rows.empty())
        footer << songsShown << " songs / " << tonesShown << " tones";
    else if (favouritesTab)
        footer = searchBox.getText().trim().isNotEmpty() ? "No matching favorites" : "Star a tone to save it here";
    else
        footer = "No tones found";
    // Ends at x = 406, just short of the button, which starts at 412 in a browser 600 wide.
    g.drawText (footer, 16, getHeight() - 43, 390, 30, juce::Justification::centredLeft, true);
}

void SongBrowser::resized()
{
    const int w = getWidth(), h = getHeight();
    allSongsButton.setBounds (16, 12, 132, 32);
    favouritesButton.setBounds (156, 12, 132, 32);
    searchBox.setBounds (16, 56, w - 32, 38);
    // At a height of 480 the list runs from 106 to 420, leaving 60 pixels for the footer and the
    // button.
    list.setBounds (16, 106, w - 32, h - 166);
    loadButton.setBounds (w - 188, h - 46, 172, 34);
}
