#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place the editor builds fonts: a typeface name (empty for the default sans-serif),
// a height, style flags (juce::Font::plain, bold, italic) and an extra kerning factor.
juce::Font editorFont (float height, int styleFlags = juce::Font::plain, const juce::String& typefaceName = {},
                       float kerning = 0.0f);
