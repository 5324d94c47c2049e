/*
 * Checks how the editor's window picks its scale from the screen, opens at it, and later keeps or
 * changes it. The editor itself stays at 1660 x 1040 and is shown larger or smaller by the window,
 * so the tests compare the window's size with the editor's area converted to window pixels. The
 * tests call timerCallback() directly, so the check for a new preferred scale runs exactly when
 * they want it.
 */
#include "support/EditorFixture.h"

#include <cmath>

namespace
{
struct ScaleCase
{
    int areaWidth, areaHeight;
    float scale;
    int windowWidth, windowHeight;
};

juce::Point<int> windowSizeFor (float scale)
{
    // lround rounds to the nearest pixel: at 0.94 the size 1560.4 x 977.6 becomes 1560 x 978.
    return { (int) std::lround (1660.0f * scale), (int) std::lround (1040.0f * scale) };
}

// The editor's size as the window shows it, in window pixels.
juce::Rectangle<int> shownEditorArea (HarmosineWindow& window)
{
    return window.getLocalArea (&window.editor, window.editor.getLocalBounds());
}
} // namespace

TEST (WindowScale, UserAreasGiveTheScaleAndWindowSize)
{
    // The results stay between 0.6 and 0.94. Where the height decides, they fit (height - 64) /
    // 1040: 728 gives 664 / 1040 = 0.63846, 1080 would give 0.977 and is held at 0.94, and 680
    // would give 0.592 and is raised to 0.6.
    const ScaleCase cases[] {
        { 1920, 1040, 0.93846f, 1558, 976 }, { 1920, 1080, 0.94f, 1560, 978 }, { 1366, 728, 0.63846f, 1060, 664 },
        { 1280, 680, 0.6f, 996, 624 },       { 1036, 2000, 0.6f, 996, 624 },   { 4000, 688, 0.6f, 996, 624 },
        { 640, 480, 0.6f, 996, 624 },        { 3840, 2160, 0.94f, 1560, 978 },
    };
    for (const auto& c : cases)
    {
        const float s = HarmosineWindow::scaleForUserArea ({ 0, 0, c.areaWidth, c.areaHeight }, 1040);
        EXPECT_NEAR (s, c.scale, 1.0e-5f) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ (windowSizeFor (s), juce::Point<int> (c.windowWidth, c.windowHeight)) << c.areaWidth << " x " << c.areaHeight;
    }
}

class WindowFixture : public EditorFixture
{
protected:
    // This replaces the base fixture's SetUp without calling it. The window is a member of the
    // derived class, so it is destroyed before the base's processor that it refers to.
    void SetUp() override { window = std::make_unique<HarmosineWindow> (processor); }
    std::unique_ptr<HarmosineWindow> window;
};

TEST_F (WindowFixture, OpensAtThePreferredScaleWithTheEditorUntransformed)
{
    const float preferred = window->preferredScale();
    EXPECT_FLOAT_EQ (window->currentScale, preferred);
    EXPECT_EQ (window->getWidth(), windowSizeFor (preferred).x);
    EXPECT_EQ (window->getHeight(), windowSizeFor (preferred).y);
    EXPECT_EQ (window->editor.getBounds(), juce::Rectangle<int> (0, 0, 1660, 1040));
    // Only the plain stage is scaled: a transform on an AudioProcessorEditor asserts.
    EXPECT_FALSE (window->editor.isTransformed());
    EXPECT_FALSE (window->isTransformed());
    EXPECT_EQ (shownEditorArea (*window).getWidth(), window->getWidth());
    EXPECT_EQ (window->getConstrainer()->getFixedAspectRatio(), 1660.0 / 1040.0);
}

TEST_F (WindowFixture, RescalesOnlyWhenThePreferredScaleMovesMoreThanTheHysteresis)
{
    const float preferred = window->preferredScale();
    // The threshold lies between 0.014 and 0.016 and applies in both directions.
    for (float offset : { 0.014f, -0.014f })
    {
        window->setSize (1200, 752);
        // Set after the size, so that the timer compares exactly this offset with the preferred
        // scale.
        window->currentScale = preferred + offset;
        window->timerCallback();
        EXPECT_EQ (window->getWidth(), 1200) << offset;
    }
    for (float offset : { 0.016f, -0.016f })
    {
        window->setSize (1200, 752);
        window->currentScale = preferred + offset;
        window->timerCallback();
        EXPECT_EQ (window->getWidth(), windowSizeFor (preferred).x) << offset;
        EXPECT_FLOAT_EQ (window->currentScale, preferred);
    }
}

TEST_F (WindowFixture, DraggedToItsWidestTheInterfaceIsOneAndAHalfTimesItsDesignSize)
{
    // 1.5 * 1660 is 2490 and 1.5 * 1040 is 1560.
    window->setSize (2490, 1560);
    EXPECT_EQ (shownEditorArea (*window), juce::Rectangle<int> (0, 0, 2490, 1560));
    window->timerCallback();
    EXPECT_EQ (window->getWidth(), 2490) << "a size set by dragging persists";
    EXPECT_EQ (shownEditorArea (*window).getWidth(), 2490);
}

TEST_F (WindowFixture, TheProcessorHandsOutTheWindow)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    EXPECT_NE (dynamic_cast<HarmosineWindow*> (created.get()), nullptr);
    // The processor is told while the editor still exists; the unique_ptr deletes it at the end of
    // the test.
    processor.editorBeingDeleted (created.get());
}

TEST (WindowScale, WithoutAnyDisplayTheScaleIsSevenTenths)
{
    // This has to come before the JUCE initialiser, which looks for the display when it starts.
    unsetenv ("DISPLAY");
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "a display is still reachable";
    HarmosineProcessor processor;
    HarmosineWindow window (processor);
    EXPECT_FLOAT_EQ (window.currentScale, 0.7f);
    // 0.7 * 1660 is 1162 and 0.7 * 1040 is 728.
    EXPECT_EQ (window.getWidth(), 1162);
    EXPECT_EQ (window.getHeight(), 728);
}
