/*
 * Shows the fixed-size editor at whatever scale suits the display. The scale sits on the stage
 * component, and applyScale derives it and resizes the window to match. The resize reaches
 * resized, which takes the scale again from the real width, so dragging works the same way. A
 * one-second timer follows display changes.
 */
#include "editor/HarmosineWindow.h"

#include "editor/Palette.h"

#include <cmath>

HarmosineWindow::HarmosineWindow (HarmosineProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow), editor (processorToShow)
{
    setOpaque (true);
    stage.setInterceptsMouseClicks (false, true);
    stage.setSize (designWidth, editor.getHeight());
    stage.addAndMakeVisible (editor);
    addAndMakeVisible (stage);
    setResizable (true, false);
    setResizeLimits (996, 624, 2490, 1560);
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (1660.0 / 1040.0);
    applyScale (editor.getHeight());
    startTimerHz (1);
}

HarmosineWindow::~HarmosineWindow() = default;

void HarmosineWindow::paint (juce::Graphics& g) { g.fillAll (Palette::background); }

void HarmosineWindow::resized()
{
    // Width alone decides, because the constrainer holds the aspect ratio: 1245 wide gives 0.75.
    stage.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) designWidth));
    stage.setTopLeftPosition (0, 0);
}

// The tighter direction wins after margins of 64 and 40: a 1366 x 728 area at height 1040 gives
// 0.638.
float HarmosineWindow::scaleForUserArea (juce::Rectangle<int> userArea, int height)
{
    const float a = (float) (userArea.getHeight() - 64) / (float) height;
    const float b = (float) (userArea.getWidth() - 40) / (float) designWidth;
    const float s = juce::jmin (a, b);
    return s < 0.6f ? 0.6f : juce::jmin (s, 0.94f);
}

float HarmosineWindow::preferredScale() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = nullptr;
    if (isShowing())
        display = displays.getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return 0.7f;
    return scaleForUserArea (display->userArea, designHeight);
}

void HarmosineWindow::applyScale (int height)
{
    // Stored first, since preferredScale reads it.
    designHeight = height;
    const float s = preferredScale();
    currentScale = s;
    stage.setTransform (juce::AffineTransform::scale (s));
    setSize ((int) std::lround (designWidth * s), (int) std::lround (height * s));
}

void HarmosineWindow::timerCallback()
{
    // Compares with the last applied scale, not the dragged size, so a manual resize survives
    // until the preferred scale moves.
    if (std::abs (preferredScale() - currentScale) > 0.015f)
        applyScale (designHeight);
}
