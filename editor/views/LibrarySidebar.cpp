/*
 * Lists songs or favourite tones from the editor's tables and sends clicks back to the editor and
 * processor. Everything shown comes from the rows vector, which rebuildRows fills from the search
 * text and the favourites switch; painting, clicks, names and tooltips then index it by row
 * number. refresh is the polling entry: it compares the processor's favourites and current tone
 * with the last ones seen and rebuilds on a difference. Painting and resized share fixed pixel
 * coordinates, so a change to one usually needs the other.
 */
#include "editor/views/LibrarySidebar.h"

#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/SongInfo.h"
#include "editor/SongText.h"
#include "editor/looks/EditorFont.h"
#include "library/ReleaseCatalog.h"

namespace
{
constexpr int rowHeight = 88;
constexpr int starArea = 58; // the rightmost pixels of a row, where a click toggles the star

juce::String star (bool favourite) { return juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)); }
} // namespace

LibrarySidebar::LibrarySidebar (HarmosineEditor& owner) : editor (owner)
{
    setTitle ("Persistent tone library");

    searchBox.setTitle ("Search tone library");
    searchBox.setFont (editorFont (13.0f));
    searchBox.setTextToShowWhenEmpty ("Find a song or a sound", Palette::sidebarTextMuted);
    searchBox.setIndents (18, 13);
    searchBox.setColour (juce::TextEditor::backgroundColourId, Palette::surface);
    searchBox.setColour (juce::TextEditor::outlineColourId, Palette::sidebarOutline);
    searchBox.setColour (juce::TextEditor::textColourId, Palette::text);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    searchBox.onTextChange = [this] { rebuildRows (false); };
    // With nothing selected the list reports -1, so Return takes the first row. If the list is
    // empty, activateRow rejects that 0 as out of range.
    searchBox.onReturnKey = [this] { activateRow (juce::jmax (0, list.getSelectedRow())); };
    addAndMakeVisible (searchBox);

    for (auto* b : { &allTonesButton, &favouritesButton })
    {
        b->setLookAndFeel (&editor.cardButtonLook);
        b->getProperties().set ("studioStyle", "filter");
        b->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        b->setColour (juce::TextButton::textColourOnId, Palette::accent);
        addAndMakeVisible (*b);
    }
    allTonesButton.onClick = [this]
    {
        favouritesOnly = false;
        rebuildRows (false);
    };
    favouritesButton.onClick = [this]
    {
        favouritesOnly = true;
        rebuildRows (false);
    };

    list.setTitle ("Songs in tone library");
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::surface);
    list.setColour (juce::ScrollBar::thumbColourId, Palette::sidebarOutline);
    list.getViewport()->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::sidebarOutline);
    list.setOutlineThickness (0);
    list.setMultipleSelectionEnabled (false);
    list.setMouseMoveSelectsRows (false);
    addAndMakeVisible (list);
}

LibrarySidebar::~LibrarySidebar()
{
    // Members are destroyed in reverse order, so rows goes before list. Without this the list
    // would still hold a model whose rows are gone.
    list.setModel (nullptr);
    // The look belongs to the editor, so the buttons let go of it before they are destroyed.
    for (auto* b : { &allTonesButton, &favouritesButton })
        b->setLookAndFeel (nullptr);
}

//==============================================================================
void LibrarySidebar::rebuildRows (bool reveal)
{
    // Read before the rows change, because updating the content and the selection can move the
    // view.
    const int position = list.getViewport()->getViewPositionY();
    rows.clear();

    const auto query = searchBox.getText().trim();
    for (int g : sortedSongOrder (editor.songNames))
    {
        const auto& name = editor.songNames[(size_t) g];
        bool any = false;
        // The song list takes the first matching part of a song, while the favourites view takes
        // each matching part. For a song with tones 4, 5 and 6 and a search that fits only the
        // label of 5, the song's row holds tone 5; if the search fits the song name, it holds 4.
        for (int o : editor.songGroups[(size_t) g])
        {
            if (favouritesOnly && ! editor.processor.isFavoriteTone (o))
                continue;
            // Name and section label are searched as one string, so a query may run from the end
            // of the name into the label.
            if (query.isNotEmpty() && ! (name + " " + sectionLabel (o)).containsIgnoreCase (query))
                continue;
            if (favouritesOnly || ! any)
                rows.push_back ({ g, o });
            any = true;
        }
    }

    // The buttons are set without notification, since this method is itself run from their click
    // handlers.
    allTonesButton.setToggleState (! favouritesOnly, juce::dontSendNotification);
    favouritesButton.setToggleState (favouritesOnly, juce::dontSendNotification);
    list.updateContent();
    // A selected index may now belong to another song, so the selection is dropped and looked up
    // again from the current tone.
    list.deselectAllRows();

    const int c = editor.processor.currentTone.load();
    // A favourites row stands for one tone and must match it exactly. In the song list any part of
    // the current song selects the song's row, even if the row holds another part.
    const int currentSong = editor.songIndexOfTone (c);
    const auto match = std::find_if (rows.begin(), rows.end(), [&] (const Row& r)
                                     { return favouritesOnly ? r.tone == c : r.song == currentSong; });
    // The second argument tells the list not to scroll, hence the negation.
    if (match != rows.end())
        list.selectRow ((int) (match - rows.begin()), ! reveal);
    if (! reveal)
        list.getViewport()->setViewPosition (0, position);

    // Remembered so that the next refresh sees no difference and leaves the rows alone.
    lastTone = c;
    repaint();
}

// A forced refresh also scrolls to the current row, while one caused by a change keeps the scroll
// position. That way a tone change does not move the list under the user.
void LibrarySidebar::refresh (bool force)
{
    juce::String signature;
    int favourites = 0;
    for (int t = 0; t < getToneCount(); ++t)
        if (editor.processor.isFavoriteTone (t))
        {
            // Favourites 3 and 12 give "3,12,". The comma keeps tones 1 and 2 distinct from tone
            // 12, and comparing the whole list catches a swap that leaves the count the same.
            signature << t << ",";
            ++favourites;
        }
    const bool changed = signature != favouritesSignature;
    favouritesSignature = signature;

    // The caption is only touched when the favourites changed: the editor asks on every tick.
    if (force || changed)
    {
        favouritesButton.getProperties().set ("studioCaption", star (true) + " Favorites  " + juce::String (favourites));
        favouritesButton.repaint();
    }

    if (force || changed || editor.processor.currentTone.load() != lastTone)
        rebuildRows (force);
    // Runs on every call, outside the change checks, because the learn state can change while the
    // tones and favourites stay as they are.
    list.setEnabled (editor.processor.learnState.load() == 0);
}

void LibrarySidebar::activateRow (int row)
{
    if (row < 0 || row >= getNumRows() || editor.isBusy())
        return;
    const int current = editor.processor.currentTone.load();
    // Choosing the row's tone here would jump from the part in use to the song's first part. The
    // shortcut is skipped during a search, where the row may hold a different, matching part, and
    // in amp mode.
    if (! favouritesOnly && searchBox.getText().trim().isEmpty() && ! editor.processor.ampMode.load()
        && rows[(size_t) row].song == editor.songIndexOfTone (current))
        return; // that song is already loaded
    editor.chooseTone (rows[(size_t) row].tone);
}

// The row must be valid; it is not checked here. If the current tone is 6 and its song's row holds
// 4, the star shows and toggles 6. In the favourites view each row answers for its own tone.
int LibrarySidebar::starTone (int row) const
{
    const auto& r = rows[(size_t) row];
    const int current = editor.processor.currentTone.load();
    return ! favouritesOnly && r.song == editor.songIndexOfTone (current) ? current : r.tone;
}

void LibrarySidebar::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // Clicks left of the star zone go to activateRow, and so do invalid rows, which it ignores.
    if (e.x < list.getWidth() - starArea || row < 0 || row >= getNumRows())
    {
        activateRow (row);
        return;
    }
    if (editor.isBusy())
        return;
    const int tone = starTone (row);
    editor.processor.setFavoriteTone (tone, ! editor.processor.isFavoriteTone (tone));
    // Refreshing at once updates the count and the rows without waiting for the next poll. In the
    // favourites view, unmarking a tone removes its row.
    refresh (false);
}

juce::String LibrarySidebar::getNameForRow (int row)
{
    if (row < 0 || row >= getNumRows())
        return {};
    const auto& r = rows[(size_t) row];
    return editor.songNames[(size_t) r.song] + (favouritesOnly ? " / " + sectionLabel (r.tone) : juce::String());
}

juce::String LibrarySidebar::getTooltipForRow (int row)
{
    if (row < 0 || row >= getNumRows())
        return {};
    const auto info = lookupSongInfo (releaseKey (editor.songNames[(size_t) rows[(size_t) row].song]));
    return "Song key: " + info.description + (info.note.isNotEmpty() ? ". " + info.note : juce::String());
}

//==============================================================================
void LibrarySidebar::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A ListBox may ask for rows beyond the last one to fill its height.
    if (row < 0 || row >= getNumRows())
        return;
    const auto& r = rows[(size_t) row];
    const auto& displayName = editor.songNames[(size_t) r.song];
    const auto title = songTitleParts (displayName);
    const auto key = releaseKey (displayName);

    if (selected)
    {
        const juce::Rectangle<float> box (3.0f, 3.0f, (float) width - 6.0f, (float) height - 6.0f);
        g.setColour (juce::Colour (0xff2e3c31));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (0xff516655));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
    }

    const juce::Colour badges[] { juce::Colour (0xff3e493e), juce::Colour (0xff594638), juce::Colour (0xff34534c) };
    // The colour follows the song's index, not its row, so a song keeps its badge colour while a
    // search moves it about.
    g.setColour (badges[r.song % 3]);
    g.fillRect (16, 20, 46, 49);
    g.setColour (Palette::accent);
    g.setFont (editorFont (20.0f, juce::Font::bold));
    g.drawFittedText (lookupSongInfo (key).shortKey, 19, 20, 40, 49, juce::Justification::centred, 1, 0.85f);

    g.setColour (Palette::text);
    g.setFont (editorFont (16.0f));
    // The text starts at 80 and ends 65 pixels before the right edge, clear of the star. In a row
    // 300 wide it ends at 235 and the star's box starts at 248.
    g.drawFittedText (title.title, 80, 19, width - 145, 25, juce::Justification::centredLeft, 1);

    // Favourites name the part, since one song can fill several rows. Song rows prefer the artist,
    // then the release style, then the fixed text.
    juce::String second;
    if (favouritesOnly)
        second = sectionLabel (r.tone);
    else if (title.artist.isNotEmpty())
        second = title.artist;
    else
        second = releaseStyle (key);
    if (second.isEmpty())
        second = "VEVUDURUR LIBRARY";
    g.setColour (Palette::sidebarTextMuted);
    g.setFont (editorFont (14.0f));
    g.drawFittedText (second, 80, 45, width - 145, 25, juce::Justification::centredLeft, 2);

    // The star takes its colours from the card-button look, like every other favourite star.
    const bool favourite = editor.processor.isFavoriteTone (starTone (row));
    g.setColour (editorLooks::CardButtonLook::captionColour (favourite, isEnabled()));
    g.setFont (editorFont (29.0f));
    g.drawText (star (favourite), width - 52, 22, 36, 40, juce::Justification::centred, false);
}

void LibrarySidebar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (Palette::surface);
    g.setColour (Palette::sidebarOutline);
    g.fillRect (w - 1, 0, 1, getHeight());

    g.setColour (Palette::text);
    g.setFont (editorFont (23.0f));
    g.drawFittedText ("Song library", 34, 31, 280, 36, juce::Justification::centredLeft, 1);
    const auto mono = juce::Font::getDefaultMonospacedFontName();
    g.setColour (Palette::sidebarTextMuted);
    g.setFont (editorFont (14.0f, juce::Font::plain, mono));
    // Counts rows, not songs, so favourites count parts; 7 is shown as "07".
    g.drawText (juce::String (getNumRows()).paddedLeft ('0', 2), w - 85, 34, 50, 30, juce::Justification::centredRight, false);

    g.setColour (Palette::sidebarOutline);
    g.fillRect (34, 223, w - 68, 1);
    g.setColour (Palette::sidebarTextMuted);
    g.setFont (editorFont (11.0f, juce::Font::plain, mono));
    g.drawFittedText (favouritesOnly ? "FAVORITES" : "SONGS", 34, 247, w - 68, 24, juce::Justification::centredLeft, 1);

    g.setColour (Palette::sidebarOutline);
    g.fillRect (34, 859, w - 68, 1);
    g.setColour (Palette::sidebarTextMuted);
    g.setFont (editorFont (14.0f));
    g.drawFittedText ("OUTPUT", 34, 861, w - 68, 18, juce::Justification::centredLeft, 1);
}

// Painted after the list, since the list's opaque background would cover both the empty message
// and the fade.
void LibrarySidebar::paintOverChildren (juce::Graphics& g)
{
    if (rows.empty())
    {
        g.setColour (Palette::sidebarTextMuted);
        g.setFont (editorFont (14.0f));
        g.drawFittedText (favouritesOnly ? "Star a specific part to save it here." : "No matching tones. Try another song or artist.",
                          25, 330, getWidth() - 50, 80, juce::Justification::topLeft, 4);
        return;
    }
    auto* viewport = list.getViewport();
    // The fade hints at more rows below, so it goes once the end is in view. With 12 rows the
    // content is 1056 pixels high; a view of 560 reaches the end at a scroll position of 496.
    if (viewport->getViewPositionY() + viewport->getViewHeight() >= getNumRows() * rowHeight)
        return;
    const auto bottom = (float) list.getBottom();
    juce::ColourGradient fade (Palette::surface.withAlpha (0.0f), 0.0f, bottom - 76.0f, Palette::surface, 0.0f, bottom, false);
    fade.addColour (0.45, Palette::surface.withAlpha (0.28f));
    fade.addColour (0.8, Palette::surface.withAlpha (0.78f));
    g.setGradientFill (fade);
    g.fillRect ((float) list.getX(), bottom - 76.0f, (float) viewport->getViewWidth(), 76.0f);
}

void LibrarySidebar::resized()
{
    const int w = getWidth();
    searchBox.setBounds (34, 96, w - 68, 52);
    // The second button starts where the first ends and stops 34 pixels from the right edge, like
    // the search box. Both buttons reach down to y = 224, over the divider that paint draws at
    // 223.
    allTonesButton.setBounds (34, 176, 206, 48);
    favouritesButton.setBounds (240, 176, w - 274, 48);
    list.setBounds (30, 280, w - 60, 560);
}
