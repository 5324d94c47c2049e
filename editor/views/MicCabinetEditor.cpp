#include "editor/views/MicCabinetEditor.h"

#include "editor/Palette.h"
#include "editor/ToolCard.h"
#include "editor/looks/EditorLooks.h"

namespace hsAudio
{
void MicCabinetEditor::MicKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                                      float startAngle, float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (5.0f);
    const auto centre = area.getCentre();
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 2.0f;
    const float angle = startAngle + pos * (endAngle - startAngle);
    const editorLooks::ScopedOpacity opacity (g, slider.isEnabled() ? 1.0f : 0.28f);

    const juce::PathStrokeType arcStroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path track, value;
    track.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, endAngle, true);
    value.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, angle, true);
    g.setColour (juce::Colour (0xff435147));
    g.strokePath (track, arcStroke);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.strokePath (value, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float body = juce::jmax (0.0f, r - 6.0f);
    const auto bodyBox = juce::Rectangle<float> (2.0f * body, 2.0f * body).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff33453a), centre.x, bodyBox.getY(), juce::Colour (0xff1b2820),
                                             centre.x, bodyBox.getBottom(), false));
    g.fillEllipse (bodyBox);
    g.setColour (juce::Colour (0xff66776b));
    g.drawEllipse (bodyBox, 1.0f);

    g.setColour (juce::Colour (0xffe4eee5));
    g.drawLine ({ editorLooks::pointOnCircle (centre, 0.42f * body, angle), editorLooks::pointOnCircle (centre, r - 9.0f, angle) },
                2.0f);
}

MicCabinetEditor::MicCabinetEditor() { setTitle ("Microphone studio"); }

void MicCabinetEditor::paint (juce::Graphics& g) { paintPanel (g, getLocalBounds().toFloat().reduced (0.5f), 12.0f); }

void MicCabinetEditor::refreshEnablement (bool enabled)
{
    setEnabled (enabled);
    repaint();
}

void MicPositionPad::paint (juce::Graphics& g)
{
    if (cabinetImage.isValid())
        g.drawImage (cabinetImage, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void MicPositionPad::setCabinetImage (const juce::Image& image)
{
    if (image == cabinetImage)
        return;
    cabinetImage = image;
    repaint();
}
} // namespace hsAudio
