#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The library sidebar left of the pages: the song list with its search box and favourites.
class LibrarySidebar : public juce::Component
{
public:
    LibrarySidebar();
    void paint (juce::Graphics&) override;
};
