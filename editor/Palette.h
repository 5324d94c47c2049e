#pragma once

#include <juce_graphics/juce_graphics.h>

// The opaque colours every view of the editor draws with.
namespace Palette
{
const juce::Colour background { 0xff171e19 };
const juce::Colour surface { 0xff1c231e };
const juce::Colour control { 0xff222d25 };
const juce::Colour outline { 0xff38443a };
const juce::Colour text { 0xffeef0e7 };
const juce::Colour textMuted { 0xffa6b3a2 };
const juce::Colour accent { 0xffb6e8cf };
const juce::Colour warm { 0xffe9b768 };
const juce::Colour alert { 0xffed7878 };
const juce::Colour reference { 0xffb3a0ef };

// The library sidebar's two own shades, kept apart from outline and textMuted.
const juce::Colour sidebarOutline { 0xff354238 };
const juce::Colour sidebarTextMuted { 0xff9ba99b };
} // namespace Palette
