#include "editor/views/LibrarySidebar.h"

#include "editor/Palette.h"

LibrarySidebar::LibrarySidebar() { setTitle ("Tone library"); }

void LibrarySidebar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);
    g.setColour (Palette::sidebarOutline);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}
