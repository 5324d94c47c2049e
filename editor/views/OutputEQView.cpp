#include "editor/views/OutputEQView.h"

#include "editor/Palette.h"

void OutputEQView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff161e1d));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (Palette::outline);
    g.drawHorizontalLine (getHeight() / 2, 8.0f, (float) getWidth() - 8.0f);
}
