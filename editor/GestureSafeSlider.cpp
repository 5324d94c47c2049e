/*
 * Cuts a slider drag short when the slider is disabled, hidden or destroyed, by handing the base
 * slider a made-up mouse release. From then on dragCut holds back the drag and release events of
 * the physical mouse, until the next press clears it. The free function applies the same cut to a
 * whole component tree.
 */
#include "editor/GestureSafeSlider.h"

GestureSafeSlider::~GestureSafeSlider() { endOpenGesture(); }

void GestureSafeSlider::endOpenGesture()
{
    // No thumb is held outside a drag, so repeated calls do nothing.
    if (getThumbBeingDragged() < 0)
        return;
    // The slider ends its drag (and tells its listeners) on a mouse release.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                    juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false);
    juce::Slider::mouseUp (release);
    dragCut = true;
}

void GestureSafeSlider::mouseDown (const juce::MouseEvent& e)
{
    dragCut = false;
    juce::Slider::mouseDown (e);
}

void GestureSafeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragCut)
        juce::Slider::mouseDrag (e);
}

void GestureSafeSlider::mouseUp (const juce::MouseEvent& e)
{
    // The base slider already had its release in endOpenGesture; a second one is dropped.
    if (! dragCut)
        juce::Slider::mouseUp (e);
}

void GestureSafeSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    if (! isEnabled())
        endOpenGesture();
}

void GestureSafeSlider::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    if (! isVisible())
        endOpenGesture();
}

void endOpenGestures (juce::Component& root)
{
    if (auto* slider = dynamic_cast<GestureSafeSlider*> (&root))
        slider->endOpenGesture();
    for (auto* child : root.getChildren())
        endOpenGestures (*child);
}
