/*
 * Drives the editor's timer callback by hand and checks what each tick picks up from the
 * processor. The first two tests write processor state, call tick() and then read the editor, so a
 * check placed before the tick would still see the old state. The last one renders the editor to
 * an image and compares single pixels with palette colours, some exactly and one within a small
 * tolerance.
 */
#include "support/EditorFixture.h"

#include "editor/Palette.h"

#include <algorithm>

namespace
{
// Equal within the rounding of 8-bit blending.
bool near (juce::Colour a, juce::Colour b)
{
    // The channels are 8-bit but subtract as int, so a negative difference survives until
    // std::abs. Alpha is not compared.
    return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
           && std::abs (a.getBlue() - b.getBlue()) <= 2;
}
} // namespace

class EditorTimer : public EditorFixture
{
protected:
    // At scale 1 an image pixel has the same coordinates as the editor point it shows.
    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }
};

TEST_F (EditorTimer, ArmingSwitchesToThirtyHertzAndClearsTheLiveDisplay)
{
    // Integer division gives the interval in whole milliseconds: 66 here, 33 while armed.
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 15);
    // Starts away from -60 so that the check after the tick proves the values were overwritten.
    editor->liveDisplay.fill (3.0f);
    processor.learnState.store (1);
    tick();
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 30);
    EXPECT_TRUE (editor->learnArmed);
    EXPECT_TRUE (std::all_of (editor->liveDisplay.begin(), editor->liveDisplay.end(), [] (float v) { return v == -60.0f; }));
    processor.learnState.store (2);
    tick();
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 30) << "still armed while capturing";
    processor.learnState.store (4);
    tick();
    EXPECT_EQ (editor->getTimerInterval(), 1000 / 15);
    EXPECT_FALSE (editor->learnArmed);
}

TEST_F (EditorTimer, ChangesMadeElsewhereLayTheEditorOutAgain)
{
    enterAmpMode();
    EXPECT_TRUE (editor->ampModeShown());
    EXPECT_EQ (editor->section, 3);
    click (editor->studioButtons[0]);
    ASSERT_EQ (editor->section, 5);

    // A preset or restored state that fills slot 7 widens the board to seven slots.
    auto* slotType = processor.parameters.getParameter ("board7Type");
    ASSERT_NE (slotType, nullptr);
    // The host call takes a normalised value, so the plain 2 is converted first.
    slotType->setValueNotifyingHost (slotType->convertTo0to1 (2.0f));
    tick();
    EXPECT_EQ (editor->visiblePedalSlots, 7);
    // 7 * 286 - 12 = 1990 pixels.
    EXPECT_EQ (editor->pedalCanvas.getWidth(), 7 * 286 - 12);

    // Leaves from section 5, so the return to 3 below is a real change.
    processor.ampMode.store (false);
    tick();
    EXPECT_FALSE (editor->ampModeShown());
    EXPECT_EQ (editor->section, 3);
    EXPECT_TRUE (editor->learnButton.isVisible());
}

TEST_F (EditorTimer, PaintsThePaletteWhereThePagesPinIt)
{
    editor->songTonesButton.setToggleState (true, juce::dontSendNotification);
    click (editor->tunerTab);
    const auto image = snapshot();
    // Header background, the tuner card's frame (outline, then surface), the lit learn button
    // and the toggled song-tones button.
    EXPECT_EQ (image.getPixelAt (600, 40), Palette::background);
    // The card's bounds are relative to its parent; adding the content's position turns them into
    // image coordinates.
    const auto card = editor->tunerCard.getBounds() + editor->content.getPosition();
    // The 1-pixel outline straddles two pixel rows: its row comes out lighter than the panel.
    EXPECT_GT (image.getPixelAt (card.getCentreX(), card.getY() + 1).getBrightness(), Palette::surface.getBrightness() + 0.02f);
    EXPECT_EQ (image.getPixelAt (card.getCentreX(), card.getY() + 60), Palette::surface);
    const auto learn = editor->learnButton.getBounds() + editor->content.getPosition();
    const auto lit = image.getPixelAt (learn.getX() + 10, learn.getCentreY());
    EXPECT_TRUE (near (lit, Palette::background.interpolatedWith (Palette::accent, 0.85f))) << lit.toDisplayString (true);
    const auto songTones = editor->songTonesButton.getBounds() + editor->content.getPosition();
    EXPECT_EQ (image.getPixelAt (songTones.getX() + 4, songTones.getY() + 4), juce::Colour (0xff354c3c));
}
