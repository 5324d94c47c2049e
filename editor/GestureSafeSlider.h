#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider that never leaves its parameter's change gesture open: when it is disabled,
// hidden or destroyed in the middle of a drag, the drag ends there (the attachment then
// ends the gesture), and the rest of that mouse drag is ignored.
class GestureSafeSlider : public juce::Slider
{
public:
    GestureSafeSlider() = default;
    ~GestureSafeSlider() override;

    void endOpenGesture();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void visibilityChanged() override;

private:
    bool dragCut = false;
};

// Ends the open drag of every gesture-safe slider in the component and its descendants.
void endOpenGestures (juce::Component& root);
