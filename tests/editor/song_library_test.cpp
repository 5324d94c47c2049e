/*
 * Drives the song browser and the sidebar over the release catalogue, and checks the tone they
 * load, the favourites they store and the view they keep. Rows are found by song and tone index,
 * so the tests do not depend on fixed row numbers. Row clicks go straight to listBoxItemClicked
 * with constructed mouse events; buttons are clicked through the fixture. Results are read from
 * the processor and, for favourites, from the file as well. Some updates are immediate, others
 * wait for pump() or tick(), and the order of those calls matters.
 */
#include "support/EditorFixture.h"

#include "editor/Palette.h"
#include "editor/SongInfo.h"
#include "editor/SongText.h"
#include "library/FavoritesStore.h"
#include "library/ReleaseCatalog.h"

#include <algorithm>

namespace
{
// U+2605 is the filled star, U+2606 the outlined one.
juce::String starText (bool favourite) { return juce::String::charToString ((juce::juce_wchar) (favourite ? 0x2605 : 0x2606)); }

juce::MouseEvent clickAt (juce::Component& c, float x, float y)
{
    // The same place and time serve for the press and for the event, with a click count of one and
    // no drag, so the list sees a plain single click.
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p (x, y);
    return { juce::Desktop::getInstance().getMainMouseSource(), p, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, false };
}
} // namespace

class SongLibrary : public EditorFixture
{
protected:
    SongBrowser& openBrowser()
    {
        click (editor->chooseSongButton);
        // EXPECT instead of ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_NE (editor->songBrowser, nullptr);
        return *editor->songBrowser;
    }

    // Tone -1 stands for the song's own row. A result of -1 means the row is not in the list at
    // present, because its song is collapsed or a filter hides it.
    static int rowOf (const SongBrowser& browser, int song, int tone)
    {
        const auto found = std::find (browser.rows.begin(), browser.rows.end(), SongBrowser::Row { song, tone });
        return found == browser.rows.end() ? -1 : (int) (found - browser.rows.begin());
    }

    static void type (juce::TextEditor& box, const juce::String& text)
    {
        // The change notification is requested explicitly, and the pump lets it filter the rows
        // before the caller looks at them.
        box.setText (text, true);
        pump (10);
    }

    static void clickRow (SongBrowser& browser, int row) { browser.listBoxItemClicked (row, clickAt (browser.list, 10.0f, 10.0f)); }

    int songRowInSidebar (int song) const
    {
        const auto& rows = editor->sidebar.rows;
        const auto found = std::find_if (rows.begin(), rows.end(), [song] (const LibrarySidebar::Row& r) { return r.song == song; });
        return found == rows.end() ? -1 : (int) (found - rows.begin());
    }

    void clickSidebar (int row, bool onStar)
    {
        auto& sidebar = editor->sidebar;
        // Only the x position tells the two clicks apart: 20 pixels from the right edge falls on
        // the star, 100 from the left on the song's text.
        sidebar.listBoxItemClicked (row, clickAt (sidebar.list, onStar ? (float) sidebar.list.getWidth() - 20.0f : 100.0f, 40.0f));
    }

    bool storedAsFavourite (int tone) const
    {
        // A second store reads the file afresh, so this shows what was written to disk and not
        // what the processor holds in memory.
        FavoritesStore stored (home.favoritesFile());
        return stored.reload() && stored.contains (favoriteKey (tone));
    }

    void closeBrowser()
    {
        // A call-out box is dismissed through a posted message, so the browser disappears only
        // once the loop has run.
        if (auto* box = editor->songBrowser->findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
        pump (20);
        ASSERT_EQ (editor->songBrowser, nullptr);
    }
};

TEST_F (SongLibrary, TextsOfSongsAndTonesFollowTheirNames)
{
    // Only the first " - " separates the artist, so "Artist - Song - V2 - DI" keeps "Song - V2 -
    // DI". A name without a separator is kept whole, trimmed.
    const std::pair<const char*, const char*> bases[] {
        { "Kestrel Nine - Wildfire Telegraph", "Wildfire Telegraph" }, { "One", "One" },
        { "Artist - Song - Tone Only", "Song - Tone Only" },         { "Artist - Song - V2 - DI", "Song - V2 - DI" },
        { "  Static Hymn ", "Static Hymn" },
    };
    for (const auto& [name, base] : bases)
        EXPECT_EQ (songBaseName (name), base) << name;

    // A label may hold several keywords: "Acoustic clean intro" counts as Acoustic, not Clean.
    // Case does not matter, and a label with no known word becomes "Tone".
    const std::pair<const char*, const char*> roles[] { { "Acoustic clean intro", "Acoustic" }, { "Clean arpeggio", "Clean" },
                                                        { "Harmony SOLO", "Lead" },            { "Melody", "Lead" },
                                                        { "Verse crunch", "Rhythm" },          { "Main riff", "Rhythm" },
                                                        { "Chorus", "Tone" } };
    for (const auto& [label, role] : roles)
        EXPECT_EQ (toneRole (label), role) << label;

    EXPECT_EQ (lookupSongInfo ("Nobody - Nothing").shortKey, juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")));
    EXPECT_EQ (lookupSongInfo ("Nobody - Nothing").description, "Not verified");
    EXPECT_EQ (lookupSongInfo ("Greyhaven - Motorway Psalm - V2").description, "D minor");

    // Every release of the catalogue is a song of the list, each group in part-time order.
    auto* releases = catalogJson()["releaseNames"].getDynamicObject();
    ASSERT_NE (releases, nullptr);
    // The count is compared as well as the names, so a surplus song in the list fails even if
    // every release is found.
    EXPECT_EQ (editor->songNames.size(), (size_t) releases->getProperties().size());
    for (const auto& release : releases->getProperties())
        EXPECT_NE (std::find (editor->songNames.begin(), editor->songNames.end(), songDisplayName (release.name.toString())),
                   editor->songNames.end())
            << release.name.toString();
    // The order matters to the sidebar test, where clicking a song loads front(), its earliest
    // part.
    for (const auto& group : editor->songGroups)
        EXPECT_TRUE (std::is_sorted (group.begin(), group.end(), [] (int a, int b) { return tonePartTimeKey (a) < tonePartTimeKey (b); }));
}

TEST_F (SongLibrary, BrowsingEveryReleaseAndSectionSelectsItsTone)
{
    int loaded = 0;
    // Loading a tone closes the browser, so it is opened anew for each tone, and each round starts
    // with the tone of the round before as the current one.
    for (int k : sortedSongOrder (editor->songNames))
        for (int tone : editor->songGroups[(size_t) k])
        {
            auto& browser = openBrowser();
            const bool single = editor->songGroups[(size_t) k].size() == 1;
            // A song with a single tone has no tone rows; its song row loads the tone directly.
            int row = rowOf (browser, k, single ? -1 : tone);
            // The browser opens with the current tone's song expanded, so from a song's second
            // tone on the row is already there. Clicking the song then would collapse it, so it is
            // clicked only when the row is missing.
            if (row < 0)
            {
                clickRow (browser, rowOf (browser, k, -1)); // the song expands
                row = rowOf (browser, k, tone);
            }
            ASSERT_GE (row, 0) << tone;
            if (! single)
                EXPECT_EQ (browser.getNameForRow (row), toneRole (sectionLabel (tone)) + " / " + sectionLabel (tone)) << tone;
            clickRow (browser, row);
            pump (20);
            EXPECT_EQ (editor->songBrowser, nullptr) << "loading a tone closes the browser";
            EXPECT_EQ (processor.currentTone.load(), tone);
            EXPECT_TRUE (processor.getStatusText().startsWith (getToneName (tone) + " selected.")) << processor.getStatusText();
            tick();
            const int selected = editor->sidebar.list.getSelectedRow();
            ASSERT_GE (selected, 0);
            EXPECT_EQ (editor->sidebar.rows[(size_t) selected].song, k) << "the sidebar follows at the next tick";
            ++loaded;
        }
    // Guards against an empty or badly cut catalogue, with which the loops would pass without
    // testing anything.
    EXPECT_GT (loaded, 30);
}

TEST_F (SongLibrary, TheBrowserRemembersItsViewAndStarsTones)
{
    // A pointer, since the browser is destroyed and created again twice below; it must be set anew
    // after each opening.
    auto* browser = &openBrowser();
    EXPECT_EQ (browser->getWidth(), 600);
    click (browser->favouritesButton);
    EXPECT_TRUE (browser->rows.empty());
    EXPECT_FALSE (browser->loadButton.isEnabled());

    // Star the current tone from the "All songs" list.
    click (browser->allSongsButton);
    const int tone = processor.currentTone.load();
    const int song = editor->songIndexOfTone (tone);
    const int row = rowOf (*browser, song, editor->songGroups[(size_t) song].size() == 1 ? -1 : tone);
    ASSERT_GE (row, 0);
    // A ListBox has components only for the rows on screen, so the row must be scrolled into view
    // or the lookup returns null.
    browser->list.scrollToEnsureRowIsOnscreen (row);
    auto* starRow = dynamic_cast<SongBrowser::StarRow*> (browser->list.getComponentForRowNumber (row));
    ASSERT_NE (starRow, nullptr);
    EXPECT_EQ (starRow->star.getButtonText(), starText (false));
    click (starRow->star);
    EXPECT_TRUE (processor.isFavoriteTone (tone));
    EXPECT_TRUE (storedAsFavourite (tone));
    pump (20);
    EXPECT_EQ (starRow->star.getButtonText(), starText (true)) << "the deferred rebuild";
    tick();
    EXPECT_EQ (editor->sidebar.favouritesButton.getProperties()["studioCaption"].toString(), starText (true) + " Favorites  1")
        << "the sidebar follows at the next tick";

    // The favourites view lists the starred tone as a row of its own, with no song row above it.
    click (browser->favouritesButton);
    ASSERT_EQ (browser->rows.size(), 1u);
    EXPECT_EQ (browser->rows[0].tone, tone);
    type (browser->searchBox, "no such tone at all");
    EXPECT_TRUE (browser->rows.empty());
    type (browser->searchBox, "  " + sectionLabel (tone).toUpperCase() + " ");
    EXPECT_EQ (browser->rows.size(), 1u) << "trimmed, ignoring case";

    // A song row expands into its tones and a second click collapses it.
    click (browser->allSongsButton);
    type (browser->searchBox, {});
    int several = 0;
    // Looks for a song with at least two tones that is not the current one, whose rows are already
    // expanded. The catalogue must contain such a song for the loop to end.
    while (editor->songGroups[(size_t) several].size() < 2 || several == song)
        ++several;
    // Counts the tone rows alone; the song's own row has tone -1 and stays in the list either way.
    const auto toneRows = [&] { return std::count_if (browser->rows.begin(), browser->rows.end(),
                                                      [&] (const SongBrowser::Row& r) { return r.song == several && r.tone >= 0; }); };
    ASSERT_EQ (toneRows(), 0);
    clickRow (*browser, rowOf (*browser, several, -1));
    EXPECT_EQ (toneRows(), (long) editor->songGroups[(size_t) several].size());
    EXPECT_EQ (browser->loadButton.getButtonText(), "Show / hide tones");
    clickRow (*browser, rowOf (*browser, several, -1));
    EXPECT_EQ (toneRows(), 0);
    // Sets up a view worth remembering: the favourites tab with a padded, upper-case search text,
    // which must come back exactly as typed.
    click (browser->favouritesButton);
    type (browser->searchBox, "  " + sectionLabel (tone).toUpperCase() + " ");

    // Closed and opened again for the same tone, it looks as it was left.
    closeBrowser();
    browser = &openBrowser();
    EXPECT_TRUE (browser->favouritesTab);
    EXPECT_EQ (browser->searchBox.getText(), "  " + sectionLabel (tone).toUpperCase() + " ");
    EXPECT_EQ (browser->list.getSelectedRow(), 0);

    // After a tone chosen elsewhere it opens on that tone's song, expanded, its row selected.
    closeBrowser();
    // The last part, so neither the song's first tone nor its song row could be taken for the
    // right selection.
    const int chosen = editor->songGroups[(size_t) several].back();
    editor->chooseTone (chosen);
    browser = &openBrowser();
    EXPECT_FALSE (browser->favouritesTab);
    EXPECT_EQ (browser->searchBox.getText(), "");
    EXPECT_EQ (browser->list.getSelectedRow(), rowOf (*browser, several, chosen));
    EXPECT_GE (rowOf (*browser, several, chosen), 0);

    // Learning or the amp studio keep it closed.
    closeBrowser();
    processor.learnState.store (1);
    click (editor->chooseSongButton);
    EXPECT_EQ (editor->songBrowser, nullptr);
}

TEST_F (SongLibrary, AnOpenBrowserGoesWithItsEditor)
{
    openBrowser();
    // The box is watched through the test's own SafePointer, because editor->songBrowser can no
    // longer be read once the editor is destroyed.
    juce::Component::SafePointer<juce::Component> box (editor->songBrowser->findParentComponentOfClass<juce::CallOutBox>());
    ASSERT_NE (box, nullptr);
    editor.reset();
    pump (50);
    EXPECT_EQ (box, nullptr);
}

TEST_F (SongLibrary, TheSidebarListsSongsChoosesTheirToneAndStarsIt)
{
    auto& sidebar = editor->sidebar;
    EXPECT_EQ (sidebar.getNumRows(), (int) editor->songNames.size());
    const int current = processor.currentTone.load();
    const int currentRow = songRowInSidebar (editor->songIndexOfTone (current));
    EXPECT_EQ (sidebar.list.getSelectedRow(), currentRow);

    clickSidebar (currentRow, false);
    EXPECT_EQ (processor.currentTone.load(), current) << "the current song is already loaded";

    // Either of the first two rows will do, as long as it is not the current song's.
    const int other = currentRow == 0 ? 1 : 0;
    const int otherSong = sidebar.rows[(size_t) other].song;
    clickSidebar (other, false);
    EXPECT_EQ (processor.currentTone.load(), editor->songGroups[(size_t) otherSong].front());
    EXPECT_EQ (sidebar.list.getSelectedRow(), other);

    // The star of the current song's row stands for the current tone.
    const int tone = processor.currentTone.load();
    clickSidebar (other, true);
    EXPECT_TRUE (processor.isFavoriteTone (tone));
    EXPECT_TRUE (storedAsFavourite (tone));
    // The sidebar's own star click updates the caption at once; a star set in the browser reaches
    // it only at the next tick.
    EXPECT_EQ (sidebar.favouritesButton.getProperties()["studioCaption"].toString(), starText (true) + " Favorites  1");
    click (sidebar.favouritesButton);
    ASSERT_EQ (sidebar.getNumRows(), 1);
    EXPECT_EQ (sidebar.getNameForRow (0), editor->songNames[(size_t) otherSong] + " / " + sectionLabel (tone));
    // Removing the star in the favourites view also takes the row out of the list straight away.
    clickSidebar (0, true);
    EXPECT_FALSE (processor.isFavoriteTone (tone));
    EXPECT_FALSE (storedAsFavourite (tone));
    EXPECT_EQ (sidebar.getNumRows(), 0);

    // A search that finds only a later part of a song makes its row choose that part.
    click (sidebar.allTonesButton);
    int laterSong = 0;
    // Needs a song with two or more parts in the catalogue, so that its last part differs from the
    // front() a plain click would load.
    while (editor->songGroups[(size_t) laterSong].size() < 2)
        ++laterSong;
    const int laterPart = editor->songGroups[(size_t) laterSong].back();
    // The song's name and the part's label together match a single row, which then carries that
    // part's tone.
    type (sidebar.searchBox, editor->songNames[(size_t) laterSong] + " " + sectionLabel (laterPart));
    ASSERT_EQ (sidebar.getNumRows(), 1);
    EXPECT_EQ (sidebar.rows[0].tone, laterPart);
    clickSidebar (0, false);
    EXPECT_EQ (processor.currentTone.load(), laterPart);

    // A search for nothing lists nothing; the tooltip names the song's key.
    type (sidebar.searchBox, "zzz no such song");
    EXPECT_EQ (sidebar.getNumRows(), 0);
    // Clearing the search restores the full list, so the row number in other points at otherSong
    // again.
    type (sidebar.searchBox, {});
    const auto info = lookupSongInfo (releaseKey (editor->songNames[(size_t) otherSong]));
    EXPECT_TRUE (sidebar.getTooltipForRow (other).startsWith ("Song key: " + info.description));

    // While learning the list is disabled and clicks do nothing.
    processor.learnState.store (2);
    tick();
    EXPECT_FALSE (sidebar.list.isEnabled());
    const int before = processor.currentTone.load();
    // These calls bypass the disabled list, so the sidebar's handler itself has to ignore both the
    // star and the row.
    clickSidebar (other, true);
    clickSidebar (other == 0 ? 1 : 0, false);
    EXPECT_TRUE (processor.favorites.getKeys().isEmpty());
    EXPECT_EQ (processor.currentTone.load(), before);
}

TEST_F (SongLibrary, ARefusedFavouritesWriteShowsTheStoresText)
{
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE (home.favoritesFile().createDirectory());
    auto& sidebar = editor->sidebar;
    const int row = sidebar.list.getSelectedRow();
    ASSERT_GE (row, 0);
    clickSidebar (row, true);
    // A write that fails must leave the favourites in memory unchanged too, or the star would show
    // something that the file does not hold.
    EXPECT_FALSE (processor.isFavoriteTone (processor.currentTone.load()));
    EXPECT_EQ (processor.getStatusText(), processor.favorites.getLastError());
    EXPECT_TRUE (processor.getStatusText().isNotEmpty());
    tick();
    EXPECT_EQ (editor->statusLine.getText(), processor.favorites.getLastError());
    // The caption's star is the filled one even with no favourites; only the number changes.
    EXPECT_EQ (sidebar.favouritesButton.getProperties()["studioCaption"].toString(), starText (true) + " Favorites  0");
}

TEST_F (SongLibrary, SidebarStarsTakeTheCardButtonLooksColours)
{
    auto& sidebar = editor->sidebar;
    const int row = sidebar.list.getSelectedRow();
    ASSERT_GE (row, 0);
    // The star's own colour: its brightest pixel over the row's background.
    const auto starColour = [&]
    {
        const auto image = sidebar.createComponentSnapshot (sidebar.getLocalBounds());
        // getRowPosition is relative to the list, while the picture covers the whole sidebar, so
        // the list's offset is added.
        const auto rowBox = sidebar.list.getRowPosition (row, false).translated (sidebar.list.getX(), sidebar.list.getY());
        juce::Colour brightest;
        // The scan covers a block near the row's right end, 8 to 60 pixels from the edge.
        // Antialiased edges blend with the background, so the brightest pixel comes closest to the
        // star's full colour; the tolerance of 40 takes up the rest.
        for (int y = rowBox.getY() + 22; y < rowBox.getY() + 62; ++y)
            for (int x = rowBox.getRight() - 60; x < rowBox.getRight() - 8; ++x)
                if (const auto p = image.getPixelAt (x, y); p.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                    brightest = p;
        return brightest;
    };
    const auto distance = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };
    // The expected colours come from the look itself, so a changed palette moves the expectation
    // along with the painting.
    const auto off = HarmosineEditor::CardButtonLook::captionColour (false, true);
    const auto on = HarmosineEditor::CardButtonLook::captionColour (true, true);
    EXPECT_LT (distance (starColour(), off), 40);
    clickSidebar (row, true);
    EXPECT_LT (distance (starColour(), on), 40);
}
