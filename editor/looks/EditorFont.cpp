#include "editor/looks/EditorFont.h"

juce::Font editorFont (float height, int styleFlags, const juce::String& typefaceName, float kerning)
{
    juce::Font font (typefaceName.isEmpty() ? juce::Font::getDefaultSansSerifFontName() : typefaceName, height, styleFlags);
    // The framework asks a family for its "Italic" face only; some (DejaVu Sans) name their
    // slanted face "Oblique", and would otherwise draw upright.
    if ((styleFlags & juce::Font::italic) != 0)
        if (auto typeface = font.getTypefacePtr(); typeface != nullptr && ! typeface->getStyle().containsIgnoreCase ("Italic"))
        {
            const juce::String wanted = (styleFlags & juce::Font::bold) != 0 ? "Bold Oblique" : "Oblique";
            if (juce::Font::findAllTypefaceStyles (typeface->getName()).contains (wanted, true))
                font.setTypefaceStyle (wanted);
        }
    return kerning != 0.0f ? font.withExtraKerningFactor (kerning) : font;
}
