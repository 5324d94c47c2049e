#include "editor/looks/EditorFont.h"

juce::Font editorFont (float height, int styleFlags, const juce::String& typefaceName, float kerning)
{
    juce::Font font (typefaceName.isEmpty() ? juce::Font::getDefaultSansSerifFontName() : typefaceName, height, styleFlags);
    return kerning != 0.0f ? font.withExtraKerningFactor (kerning) : font;
}
