#include "editor/Palette.h"
#include "support/EditorFixture.h"

// The pedal board as the player builds it: types chosen in the slots' boxes, pedals moved
// and switched, slots added by the count or by a pedal beyond it, and what the board paints.
class PedalBoardView : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        enterAmpMode();
        click (editor->studioButtons[0]);
        ASSERT_EQ (editor->section, 5);
    }

    juce::Image board()
    {
        auto& canvas = editor->pedalCanvas;
        return canvas.createComponentSnapshot (canvas.getLocalBounds(), true, 1.0f);
    }

    // Where slot p's lamp sits for a picture of the given type, in canvas coordinates.
    juce::Point<int> lampCentre (int p, float height) const
    {
        const auto face = editor->pedalFaceBounds (p);
        return { face.getX() + face.getWidth() / 2 - 24, juce::roundToInt ((float) face.getY() + face.getHeight() * height) - 334 };
    }
};

TEST_F (PedalBoardView, AChosenPedalBindsItsKnobsAndItsLampShowsItsSwitch)
{
    auto& slot = editor->pedalSlots[1];
    slot.type.box.setSelectedId (7, juce::sendNotificationSync); // "Soft squeeze"
    EXPECT_FLOAT_EQ (value ("board2Type"), 6.0f);
    ASSERT_EQ (slot.boundKnobs, 3);
    EXPECT_EQ (slot.knobs[0].label.getText(), "Compression");
    EXPECT_EQ (slot.knobs[1].slider.getTextFromValue (12.0), "12.0 ms") << "the attack knob reads milliseconds";
    EXPECT_EQ (slot.knobs[2].slider.getTextFromValue (0.5), "5.0");
    EXPECT_TRUE (slot.footswitch.isVisible());

    setValue ("board2On", 1.0f);
    tick();
    const auto lamp = lampCentre (1, 0.67f);
    const auto lit = board().getPixelAt (lamp.x, lamp.y);
    EXPECT_GT (lit.getRed(), 230);
    EXPECT_GT (lit.getGreen(), 190) << "a lit lens is bright amber to white";

    click (slot.footswitch);
    EXPECT_LT (value ("board2On"), 0.5f);
    const auto dark = board().getPixelAt (lamp.x, lamp.y);
    EXPECT_LT (dark.getBrightness(), 0.3f) << "a bypassed pedal's lens is dark";

    // An empty slot paints no lamp where a pedal's would be.
    ASSERT_EQ (editor->pedalSlots[2].boundType, 0);
    const auto none = lampCentre (2, 0.679f);
    EXPECT_EQ (board().getPixelAt (none.x, none.y), Palette::surface);

    // Moving the pedal earlier swaps the slots in the processor; the board follows.
    setValue ("pedal", 4.0f);
    tick();
    click (editor->moveButtons[1].earlier);
    EXPECT_FLOAT_EQ (value ("pedal"), 6.0f);
    EXPECT_FLOAT_EQ (value ("board2Type"), 4.0f);
    EXPECT_LT (value ("pedalOn"), 0.5f) << "the switch moves with its pedal";
    EXPECT_EQ (editor->pedalSlots[0].knobs[1].slider.getTitle(), "Pedal Attack");
    EXPECT_EQ (editor->pedalSlots[1].knobs[0].slider.getTitle(), "Pedal slot 2 Drive");
}

TEST_F (PedalBoardView, APedalBeyondTheSlotCountKeepsItsSlotShown)
{
    const auto panelShown = [this] (int p) { return board().getBounds().contains (286 * p + 4, 200)
                                                     && board().getPixelAt (286 * p + 4, 200) == Palette::surface; };
    setValue ("board9Type", 7.0f);
    tick();
    EXPECT_EQ (editor->visiblePedalSlots, 9);
    EXPECT_EQ (editor->pedalCanvas.getWidth(), 9 * 286 - 12);
    EXPECT_TRUE (editor->pedalSlots[8].type.box.isVisible());
    EXPECT_TRUE (editor->pedalSlots[8].knobs[2].slider.isVisible());
    EXPECT_FALSE (editor->pedalSlots[9].type.box.isVisible());
    EXPECT_TRUE (panelShown (8));

    setValue ("board9Type", 0.0f);
    tick();
    EXPECT_EQ (editor->visiblePedalSlots, 4) << "the stored count holds again";
    EXPECT_FALSE (editor->pedalSlots[8].type.box.isVisible());
    EXPECT_FALSE (panelShown (8));
    EXPECT_TRUE (panelShown (3));
}
