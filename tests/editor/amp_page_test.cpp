/*
 * Checks the amp studio's amp page, largely by rendering the whole editor to an image and
 * comparing its pixels with the embedded face pictures. The fixture gives the shared route:
 * showAmp brings an amp onto the page, snapshot renders it, and faceArea works out where the face
 * landed, so a snapshot only means something after showAmp. The knob test goes the other way, from
 * mouse events on the sliders to the parameters. The part box test checks both directions between
 * processor and editor. The last test calls plain text functions and needs no editor.
 */
#include "support/EditorFixture.h"
#include "support/Gestures.h"

#include "editor/AmpFace.h"
#include "editor/EditorImages.h"
#include "editor/EditorText.h"
#include "editor/SongText.h"
#include "editor/looks/AmpNameplate.h"
#include "editor/looks/EditorFont.h"
#include "library/ReleaseCatalog.h"

#include <cmath>

namespace
{
// Sums the absolute differences of the three colour channels, from 0 for equal colours to 765 for
// black against white; alpha plays no part. The 8-bit channels become int before the subtraction,
// so a negative difference does not wrap. For 0xff142127 and 0xffeef0e7 it gives 218 + 207 + 192 =
// 617.
int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}
} // namespace

class EditorAmpPage : public EditorFixture
{
protected:
    // The amp studio's amp page with an amp chosen from the amp model box (101: Heavy Metal).
    void showAmp (int boxId)
    {
        // The mode comes first because the amp box belongs to the studio. The synchronous
        // notification runs the box's change handler before setSelectedId returns, and the tick
        // lets the editor catch up before a snapshot is taken.
        enterAmpMode();
        editor->setSection (3);
        editor->ampModelBox.setSelectedId (boxId, juce::sendNotificationSync);
        tick();
    }

    // At scale 1.0 one image pixel is one editor unit, so editor coordinates serve as pixel
    // positions unchanged.
    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    // The face picture as the page draws it: the box (40, 342, 1100 x 367) in content
    // coordinates, which start at (480, 64) in the editor.
    static juce::Rectangle<int> faceArea (const juce::Image& face)
    {
        // The box starts at 40 + 480 = 520 and 342 + 64 = 406. A picture of another aspect is
        // centred in it and the result grows to whole pixels: 2200 x 700 would become 1100 x 350
        // at y 414.5, and so the rows 414 to 765, 351 high.
        return juce::RectanglePlacement (juce::RectanglePlacement::centred)
            .appliedTo (face.getBounds().toFloat(), juce::Rectangle<float> (520.0f, 406.0f, 1100.0f, 367.0f))
            .getSmallestIntegerContainer();
    }
};

TEST_F (EditorAmpPage, EachAmpShowsItsFaceNameplateAndKnobs)
{
    struct AmpCase
    {
        int boxId;
        const char* face;
        const char* nameplate;
        juce::uint32 plateTop;
        int knobs;
    };
    // Box ids 1 to 9 are the model number plus one. Id 101 shares model 3 with id 4, so only the
    // heavyMetal flag tells Heavy Metal from 515 RED. Keep 101 last: the checks after the loop
    // rely on that amp still being shown.
    const AmpCase cases[] {
        { 1, "ampcleanv3_png", "Clean Tube", 0xff34433e, 7 },     { 2, "ampbritishv3_png", "British", 0xfff3e3b9, 7 },
        { 3, "amp515rigv3_png", "515 / V30", 0xfff1f2eb, 7 },     { 4, "amp515redv3_png", "515 RED", 0xfff1f2eb, 7 },
        { 5, "amp515bluev3_png", "515 BLUE", 0xfff1f2eb, 7 },     { 6, "ampmegafourv3_png", "MEGA IV", 0xfff3e3b9, 7 },
        { 7, "ampslow1000v3_png", "Slow 1000", 0xfff1f2eb, 7 },   { 8, "ampsexiv3_png", "Sexi Super Lead", 0xfff3e3b9, 7 },
        { 9, "ampsynthv3_png", "GUITAR SYNTH", 0xfff1f2eb, 7 },   { 101, "ampheavymetalv3_png", "Heavy Metal", 0xfff1f2eb, 9 },
    };
    for (const auto& c : cases)
    {
        showAmp (c.boxId);
        const bool heavyMetal = c.boxId == 101;
        const int model = heavyMetal ? 3 : c.boxId - 1;
        EXPECT_STREQ (ampFaceImageName (ampFaceIndex (model, heavyMetal)), c.face) << c.boxId;
        EXPECT_EQ (ampNameplateStyle (model, heavyMetal).caption, c.nameplate) << c.boxId;
        EXPECT_EQ (ampNameplateColours (model, heavyMetal).top, juce::Colour (c.plateTop)) << c.boxId;

        // The face is drawn in its box with its aspect kept: a point of the grille, clear of the
        // nameplate and the knobs, shows the face's own pixel there.
        const auto face = embeddedImage (c.face);
        ASSERT_TRUE (face.isValid()) << c.face;
        const auto area = faceArea (face);
        // The pixels are compared for exact equality, so the picture is first brought to the same
        // whole-pixel size. A shifted, stretched or differently resampled face on the page would
        // fail.
        const auto scaled = face.rescaled (area.getWidth(), area.getHeight(), juce::Graphics::highResamplingQuality);
        const auto image = snapshot();
        for (const auto point : { juce::Point<int> (180, 70), juce::Point<int> (900, 120) })
            EXPECT_EQ (image.getPixelAt (area.getX() + point.x, area.getY() + point.y).getARGB(),
                       scaled.getPixelAt (point.x, point.y).getARGB())
                << c.face << " at " << point.toString();

        // The knob row on the face's band, each knob centred on its post.
        std::array<HarmosineEditor::FaceKnob, 9> knobs;
        // The array holds nine, the largest count. With seven knobs the last two entries are not
        // filled for this amp, so the loop stops at the returned count.
        ASSERT_EQ (editor->ampFaceKnobs (heavyMetal, knobs), c.knobs);
        const auto band = ampKnobBand (model, heavyMetal).area;
        for (int i = 0; i < c.knobs; ++i)
        {
            auto& slider = *knobs[(size_t) i].slider;
            EXPECT_TRUE (slider.isVisible()) << c.face << " knob " << i;
            // Slider bounds and the knob band are compared directly, without the 480 and 64
            // offsets, because both are in content coordinates.
            EXPECT_EQ (slider.getBounds().getCentre(),
                       juce::Point<int> (ampFaceKnobCentreX (i, c.knobs), band.getBottom() - 48)) << c.face << " knob " << i;
        }
    }
    EXPECT_EQ (editor->tightKnob.slider.getBounds().getCentreX(), 282) << "nine knobs spread evenly";

    // With the amp switched off its face shows at half strength over the backdrop beside it
    // (probed on the bright diamond plate at the face's left edge).
    const auto face = embeddedImage ("ampheavymetalv3_png");
    const auto area = faceArea (face);
    const juce::Point<int> point (area.getX() + 15, area.getY() + 180);
    // The lit pixel has to be taken before the click, since it is the reference for the dimmed
    // one.
    const auto lit = snapshot().getPixelAt (point.x, point.y);
    click (editor->ampToggle.button);
    ASSERT_FALSE (editor->ampToggle.button.getToggleState());
    const auto image = snapshot();
    // x = 510 lies left of the face box, which starts at 520, so this pixel is backdrop from the
    // same row as the probe.
    const auto under = image.getPixelAt (480 + 30, point.y), dimmed = image.getPixelAt (point.x, point.y);
    // If face and backdrop were nearly alike, any strength would pass the next check. With more
    // than 120 between them, the midpoint is about 60 from either, far outside the tolerance of 6
    // that is left for rounding.
    ASSERT_GT (colourDistance (lit, under), 120) << "a probe where half strength shows";
    EXPECT_LE (colourDistance (dimmed, under.interpolatedWith (lit, 0.5f)), 6) << dimmed.toDisplayString (false);
}

TEST_F (EditorAmpPage, DraggingAFaceKnobChangesItsParameterInOneGesture)
{
    showAmp (101);
    std::array<HarmosineEditor::FaceKnob, 9> knobs;
    ASSERT_EQ (editor->ampFaceKnobs (true, knobs), 9);
    // Listed in the order in which ampFaceKnobs fills the array, because index i pairs a knob with
    // its parameter.
    const char* const parameters[] { "drive", "ampTight", "bass", "middle", "treble", "master", "presence", "resonance", "ampLevel" };
    for (int i = 0; i < 9; ++i)
    {
        auto& slider = *knobs[(size_t) i].slider;
        auto* parameter = processor.parameters.getParameter (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        // Set before the probe exists, so that this change is not counted as one outside a
        // gesture. Starting at 0.3 also leaves the knob room to rise.
        parameter->setValueNotifyingHost (0.3f);
        GestureProbe probe (*parameter);
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        slider.mouseDown (mouseAt (slider, centre));
        // Negative y is upwards, which raises the value. Three moves without a release must still
        // count as one gesture.
        for (float dy : { -10.0f, -25.0f, -40.0f })
            slider.mouseDrag (mouseAt (slider, centre.translated (0.0f, dy)));
        EXPECT_EQ (probe.open, 1) << knobs[(size_t) i].caption << ": the gesture is open while dragging";
        slider.mouseUp (mouseAt (slider, centre.translated (0.0f, -40.0f)));
        EXPECT_GT (parameter->getValue(), 0.31f) << knobs[(size_t) i].caption;
        EXPECT_EQ (probe.begun, 1) << knobs[(size_t) i].caption;
        EXPECT_EQ (probe.open, 0) << knobs[(size_t) i].caption;
        EXPECT_EQ (probe.changesOutsideGesture, 0) << knobs[(size_t) i].caption;
    }
}

TEST_F (EditorAmpPage, CaptionsAreDarkOnALightFaceAndLightOnADarkOne)
{
    const juce::Colour dark (0xff142127), light (0xffeef0e7);
    // The caption colour is checked twice, first as computed from the picture and then as painted
    // on the page, so a right colour that is not used for drawing fails too.
    for (const auto& [boxId, expected] : { std::pair (1, dark), std::pair (3, light) })
    {
        showAmp (boxId);
        const int model = boxId - 1;
        const auto face = embeddedImage (ampFaceImageName (model));
        EXPECT_EQ (ampCaptionColour (face), expected) << boxId;

        // The caption "Gain" under the first knob: the pixel that differs most from the face
        // beneath it is the lettering's.
        const auto area = faceArea (face);
        const auto scaled = face.rescaled (area.getWidth(), area.getHeight(), juce::Graphics::highResamplingQuality);
        const auto image = snapshot();
        const auto band = ampKnobBand (model, false).area;
        // Spans x 612 to 708, centred on the first knob at content x 180, and ends 2 pixels above
        // the bottom of the band.
        const juce::Rectangle<int> caption (480 + 180 - 48, 64 + band.getBottom() - 20, 96, 18);
        juce::Colour strongest;
        // Starting below zero makes the first pixel count even at distance 0, so strongest is
        // always set from the image.
        int most = -1;
        for (int y = caption.getY(); y < caption.getBottom(); ++y)
            for (int x = caption.getX(); x < caption.getRight(); ++x)
                if (const int d = colourDistance (image.getPixelAt (x, y), scaled.getPixelAt (x - area.getX(), y - area.getY()));
                    d > most)
                {
                    most = d;
                    strongest = image.getPixelAt (x, y);
                }
        // Leaves room for smoothed letter edges. The two expected colours are 617 apart, so 24
        // cannot confuse them.
        EXPECT_LT (colourDistance (strongest, expected), 24) << boxId << ": " << strongest.toDisplayString (false);
    }
}

TEST_F (EditorAmpPage, PartBoxListsTheSongsPartsAndChoosesOne)
{
    // Three parts are needed because the test selects parts[1] through the processor and then
    // parts[2] through the box.
    const auto song = std::find_if (editor->songGroups.begin(), editor->songGroups.end(),
                                    [] (const std::vector<int>& group) { return group.size() >= 3; });
    ASSERT_NE (song, editor->songGroups.end());
    const auto& parts = *song;
    processor.selectTone (parts[1]);
    tick();

    auto& box = editor->partBox;
    EXPECT_TRUE (box.isVisible());
    ASSERT_EQ (box.getNumItems(), (int) parts.size());
    for (int i = 0; i < (int) parts.size(); ++i)
    {
        // A combo box uses id 0 for no selection, so tone 0 has to be stored as id 1.
        EXPECT_EQ (box.getItemId (i), parts[(size_t) i] + 1);
        EXPECT_EQ (box.getItemText (i), sectionLabel (parts[(size_t) i]));
        if (i > 0)
        {
            EXPECT_LE (tonePartTimeKey (parts[(size_t) i - 1]), tonePartTimeKey (parts[(size_t) i])) << "in part-time order";
        }
    }
    EXPECT_EQ (box.getSelectedId(), parts[1] + 1);

    box.setSelectedId (parts[2] + 1, juce::sendNotificationSync);
    // Read before the tick: the box's handler must have reached the processor already. The tick
    // that follows must neither lose nor double the items.
    EXPECT_EQ (processor.currentTone.load(), parts[2]);
    tick();
    EXPECT_EQ (box.getNumItems(), (int) parts.size());
    EXPECT_EQ (box.getSelectedId(), parts[2] + 1);

    enterAmpMode();
    EXPECT_FALSE (box.isVisible()) << "the amp studio has no song parts";
}

TEST_F (EditorAmpPage, FloatingCardsCastAShadowOnThePage)
{
    // Just below the tuner card (content 400, 220, 380 x 300), where its shadow falls.
    const juce::Point<int> belowCard (480 + 590, 64 + 520 + 8);
    // The probe is at (1070, 592), 8 pixels under the middle of the card's lower edge. It is read
    // before the tab opens the card, to have the unshaded brightness.
    const auto bare = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).getPixelAt (belowCard.x, belowCard.y);
    click (editor->tunerTab);
    const auto shaded = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).getPixelAt (belowCard.x, belowCard.y);
    EXPECT_LT (shaded.getPerceivedBrightness(), bare.getPerceivedBrightness() * 0.8f);
}

TEST_F (EditorAmpPage, ItalicNameplatesAreSlantedWhateverTheFamilyCallsItsSlantedFace)
{
    // "British" falls back to a serif family with an "Italic" face, "Sexi Super Lead" to a
    // sans-serif one whose slanted face may be called "Oblique".
    for (const int model : { 1, 7 })
    {
        const auto& style = ampNameplateStyle (model, false);
        ASSERT_EQ (style.styleFlags, juce::Font::italic);
        // Asks the typeface that was really found, not the font that was requested, since a
        // fallback family could ignore the italic flag.
        const auto typeface = editorFont (58.0f, style.styleFlags, style.typeface).getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getStyle().containsIgnoreCase ("Italic") || typeface->getStyle().containsIgnoreCase ("Oblique"))
            << style.typeface << ": " << typeface->getStyle();
    }
}

TEST (EditorTexts, NamesAndTheCaptureLineReadAsThePlayerSeesThem)
{
    // The second name shows that more than one suffix goes, and the third that the match is
    // case-sensitive.
    const std::pair<const char*, const char*> stripped[] {
        { "Crunch Lab (experimental)", "Crunch Lab" },
        { "Lead research (experimental) research", "Lead" },
        { "Lead Research (Experimental)", "Lead Research (Experimental)" },
    };
    for (const auto& [name, expected] : stripped)
        EXPECT_EQ (stripAmpNameSuffix (name), expected) << name;

    // Samples divided by rate: 153600 / 48000 = 3.2. A rate of 0 must give 0.0 and not the result
    // of a division by zero.
    EXPECT_EQ (captureSecondsText (153600, 48000.0), "3.2 seconds / click Finish when ready");
    EXPECT_EQ (captureSecondsText (44100, 44100.0), "1.0 seconds / click Finish when ready");
    EXPECT_EQ (captureSecondsText (0, 0.0), "0.0 seconds / click Finish when ready") << "no rate before the device starts";
}
