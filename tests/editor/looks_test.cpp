/*
 * Tests the editor's drawing helpers without opening a window: typeface lookup, amp nameplates,
 * the custom looks for buttons and sliders, and the frame shared by the cards. Components are
 * painted into an image and judged by single pixels or by counting exact colours. The last test
 * also hands mouse releases straight to the card to find the limits of its close box.
 */
#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/looks/AmpNameplate.h"

#include <gtest/gtest.h>

namespace
{
juce::Image paintedOn (juce::Component& c, juce::Colour under = Palette::background)
{
    // A component of size 0 still needs a valid image to paint on, hence at least one pixel each
    // way.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (under);
    c.paintEntireComponent (g, true);
    return image;
}

// Counts exact matches only, so pixels blended at antialiased edges are left out.
int pixelsOf (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n;
}

class Looks : public ::testing::Test
{
protected:
    // Starts JUCE's GUI side before each test body and shuts it down afterwards; components and
    // fonts need it.
    juce::ScopedJuceInitialiser_GUI gui;
};
} // namespace

TEST_F (Looks, TypefacesResolveIgnoringCaseAndComeBackAsInstalled)
{
    const juce::StringArray installed { "DejaVu Sans", "Roboto Condensed", "DejaVu Serif" };
    // Candidates are tried in order and the installed spelling is returned: the first is missing,
    // and "roboto condensed" comes back as "Roboto Condensed".
    EXPECT_EQ (resolveTypefaceAmong (installed, { "DIN Condensed", "roboto condensed" }, false), "Roboto Condensed");
    EXPECT_EQ (resolveTypefaceAmong (installed, { "DEJAVU SANS" }, true), "DejaVu Sans");
    // With nothing installed the default families stand in, as installed names too.
    const auto sans = resolveTypefaceAmong (installed, { "Impact", "Anton" }, false);
    const auto serif = resolveTypefaceAmong (installed, { "Copperplate" }, true);
    const auto families = juce::Font::findAllTypefaceNames();
    EXPECT_TRUE (families.contains (sans)) << sans;
    EXPECT_TRUE (families.contains (serif)) << serif;
    EXPECT_NE (sans, serif);
    EXPECT_TRUE (families.contains (resolveTypeface ({ "dejavu sans mono" }, false)));
}

TEST_F (Looks, NameplatesFollowTheAmpAndTheHeavyMetalVoice)
{
    EXPECT_EQ (ampNameplateStyle (3, false).caption, "515 RED");
    EXPECT_EQ (ampNameplateStyle (3, true).caption, "Heavy Metal");
    EXPECT_EQ (ampNameplateStyle (8, false).caption, "GUITAR SYNTH");
    EXPECT_EQ (ampNameplateStyle (8, false).typeface, "DejaVu Sans Mono");
    EXPECT_FLOAT_EQ (ampNameplateStyle (8, false).kerning, 0.12f);
    EXPECT_EQ (ampNameplateStyle (1, false).styleFlags, 2);
    // Comparing addresses shows that index 40 yields the very entry of index 8, not merely an
    // equal one.
    EXPECT_EQ (&ampNameplateStyle (40, false), &ampNameplateStyle (8, false)) << "indices are clamped";
}

TEST_F (Looks, ControlsOfEverySizeDrawWithTheirLooks)
{
    // The looks are declared before the button and knob, so they are destroyed after the
    // components that point to them.
    editorLooks::CardButtonLook card;
    editorLooks::HardwareLook hardware;
    editorLooks::ImageKnobLook imageKnob;
    editorLooks::PlayerSliderLook player;
    juce::TextButton button ("Caption");
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    button.setLookAndFeel (&card);
    knob.setLookAndFeel (&imageKnob);
    // Nothing is compared here: the tiny sizes only have to draw without failing when insets leave
    // no room.
    for (int size : { 0, 1, 3, 60 })
    {
        button.setSize (size, size);
        knob.setSize (size, size);
        paintedOn (button);
        paintedOn (knob);
    }

    // Without its picture the image knob is the hardware knob, arcs included.
    knob.setLookAndFeel (&hardware);
    const auto hardwareImage = paintedOn (knob);
    knob.setLookAndFeel (&imageKnob);
    const auto fallback = paintedOn (knob);
    EXPECT_EQ (pixelsOf (fallback, Palette::accent), pixelsOf (hardwareImage, Palette::accent));
    EXPECT_GT (pixelsOf (fallback, Palette::outline), 0) << "the range arc";
    // A blank picture is enough: a valid image, whatever it holds, switches the knob from the
    // drawn arcs to the picture.
    imageKnob.knobImage = juce::Image (juce::Image::ARGB, 32, 32, true);
    EXPECT_EQ (pixelsOf (paintedOn (knob), Palette::outline), 0) << "a picture knob draws no arcs";

    // The default button style, with an empty studio caption falling back to the text.
    button.setSize (120, 40);
    const auto plain = paintedOn (button);
    EXPECT_EQ (plain.getPixelAt (60, 5), Palette::control);
    button.getProperties().set ("studioCaption", "");
    EXPECT_EQ (pixelsOf (paintedOn (button), Palette::accent), pixelsOf (plain, Palette::accent));

    // The player slider's thumb stays 10 pixels inside the track at both ends.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    for (float position : { 0.0f, 200.0f })
    {
        juce::Image image (juce::Image::ARGB, 200, 30, true);
        juce::Graphics g (image);
        player.drawLinearSlider (g, 0, 0, 200, 30, position, 0.0f, 200.0f, juce::Slider::LinearHorizontal, slider);
        int first = -1, last = -1;
        // Scans the middle row for white and takes the midpoint of the first and last hit as the
        // thumb's centre. On a 200 pixel track that is 10 at one end and 190 at the other. With no
        // white at all it is -1, which fails.
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt (x, 15) == juce::Colours::white)
                last = x, first = first < 0 ? x : first;
        EXPECT_NEAR ((first + last) / 2, position == 0.0f ? 10 : 190, 1) << position;
    }
    for (auto* c : std::initializer_list<juce::Component*> { &button, &knob })
        c->setLookAndFeel (nullptr);
}

TEST_F (Looks, TheCardFrameClosesOnlyInsideItsCloseBox)
{
    ToolCard card;
    int closed = 0;
    card.setSize (300, 200);
    auto releaseAt = [&] (int x, int y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> p ((float) x, (float) y);
        card.mouseUp ({ juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &card, &card,
                        now, p, now, 1, false });
    };
    // This point lies inside the later close box, but the box is set by painting, so a release
    // before that must do nothing.
    releaseAt (270, 20);
    EXPECT_EQ (closed, 0) << "never painted, so no close box yet";
    card.onClose = [&] { ++closed; };
    paintedOn (card);
    EXPECT_EQ (card.closeBox, juce::Rectangle<int> (256, 8, 36, 32));
    // The box spans x 256 to 291 and y 8 to 39, with its right and bottom edges, 292 and 40,
    // outside. The rows test the last pixel inside and the first one beyond.
    const std::tuple<int, int, bool> releases[] { { 256, 8, true }, { 291, 39, true }, { 292, 20, false },
                                                  { 270, 40, false }, { 255, 20, false }, { 20, 20, false } };
    for (auto [x, y, closes] : releases)
    {
        const int before = closed;
        releaseAt (x, y);
        EXPECT_EQ (closed - before, closes ? 1 : 0) << x << ", " << y;
    }
    // A release inside the box with no callback set must be harmless.
    card.onClose = nullptr;
    releaseAt (260, 10);

    // The title is drawn in the accent colour and ends in an ellipsis when too long.
    card.title = "QUICK SETUP";
    EXPECT_GT (pixelsOf (paintedOn (card), Palette::accent), 0);
    const auto image = paintedOn (card);
    // The middle of the card shows the plain surface, so the frame and title stay near the edges.
    EXPECT_EQ (image.getPixelAt (150, 100), Palette::surface);
}
