#include "editor/ToolCard.h"

#include "editor/GestureSafeSlider.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <juce_audio_processors/juce_audio_processors.h>

void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    g.setColour (Palette::surface);
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}

void ToolCard::paint (juce::Graphics& g) { paintFrame (g); }

void ToolCard::paintFrame (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    paintPanel (g, { 1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2) }, 16.0f);

    g.setColour (Palette::accent);
    g.setFont (editorFont (13.0f, juce::Font::bold));
    g.drawText (title, 20, 14, 200, 20, juce::Justification::centredLeft, true);

    closeBox = { w - 44, 8, 36, 32 };
    g.setColour (Palette::textMuted);
    const auto fw = (float) w;
    g.drawLine (fw - 32.0f, 18.0f, fw - 20.0f, 30.0f, 2.0f);
    g.drawLine (fw - 32.0f, 30.0f, fw - 20.0f, 18.0f, 2.0f);
}

void ToolCard::mouseUp (const juce::MouseEvent& e)
{
    if (closeBox.contains (e.getPosition()) && onClose != nullptr)
        onClose();
}

void ToolCard::visibilityChanged()
{
    if (isVisible())
        return;
    // A card hidden while one of its sliders is dragged must not leave that gesture open.
    endOpenGestures (*this);
    // The editor's shortcuts need the keyboard focus back once the card is gone. Hiding hands
    // it to whatever the framework finds first in the parent; text being typed keeps it.
    auto* owner = findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (owner == nullptr || ! owner->isShowing() || ! owner->getWantsKeyboardFocus())
        return;
    auto* focused = getCurrentlyFocusedComponent();
    if (focused == nullptr || (owner->isParentOf (focused) && dynamic_cast<juce::TextEditor*> (focused) == nullptr))
        owner->grabKeyboardFocus();
}
