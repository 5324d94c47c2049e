/*
 * Chooses the lettering for each amp face from a table that is built once, on the first request.
 * Each row names its typefaces in order of preference, and the search turns that list into one
 * family present on this machine. When none is installed, the family behind the default serif or
 * sans-serif font takes over.
 */
#include "editor/looks/AmpNameplate.h"

#include <array>

namespace
{
// The family the framework actually uses for its default serif or sans-serif placeholder name.
juce::String installedDefaultFamily (bool serif)
{
    // The framework's default names are placeholders, not real families, so a font is built just
    // to ask its typeface for the actual name; the height of 12 plays no part.
    const juce::Font font (serif ? juce::Font::getDefaultSerifFontName() : juce::Font::getDefaultSansSerifFontName(),
                           12.0f, juce::Font::plain);
    if (auto typeface = font.getTypefacePtr())
        return typeface->getName();
    return font.getTypefaceName();
}
} // namespace

juce::String resolveTypefaceAmong (const juce::StringArray& installed, const juce::StringArray& candidates,
                                   bool serifFallback)
{
    // Preference order decides, not the order of the installed list: with Georgia and Rockwell
    // both present, a list naming Rockwell first yields Rockwell.
    for (const auto& candidate : candidates)
    {
        const int index = installed.indexOf (candidate, true);
        if (index >= 0)
            return installed[index];
    }
    return installedDefaultFamily (serifFallback);
}

juce::String resolveTypeface (const juce::StringArray& candidates, bool serifFallback)
{
    // The font list is fetched once per run, so a family installed later is not noticed until a
    // restart.
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    return resolveTypefaceAmong (installed, candidates, serifFallback);
}

const AmpNameplateStyle& ampNameplateStyle (int ampIndex, bool heavyMetal)
{
    static const std::array<AmpNameplateStyle, 10> styles = []
    {
        const auto make = [] (const char* caption, juce::StringArray families, bool serif, int flags, float kerning)
        { return AmpNameplateStyle { caption, resolveTypeface (families, serif), flags, kerning }; };
        return std::array<AmpNameplateStyle, 10> {
            make ("Clean Tube", { "Apple Chancery", "URW Chancery L", "Georgia" }, true, 0, 0.0f),
            make ("British", { "Brush Script MT", "SignPainter", "Georgia" }, true, 2, 0.0f),
            make ("515 / V30", { "DIN Condensed", "Roboto Condensed", "Arial Narrow" }, false, 1, 0.07f),
            make ("515 RED", { "Impact", "Anton", "Arial Black" }, false, 0, 0.04f),
            make ("515 BLUE", { "DIN Alternate", "Oswald", "Arial Narrow" }, false, 1, 0.08f),
            make ("MEGA IV", { "Copperplate", "Rockwell", "Georgia" }, true, 1, 0.06f),
            make ("Slow 1000", { "SignPainter", "Brush Script MT", "Georgia" }, true, 0, 0.0f),
            make ("Sexi Super Lead", { "Futura", "Gill Sans", "Trebuchet MS" }, false, 2, 0.02f),
            make ("GUITAR SYNTH", { "Menlo", "Consolas", "DejaVu Sans Mono" }, false, 0, 0.12f),
            make ("Heavy Metal", { "Luminari", "Copperplate", "Georgia" }, true, 0, 0.015f),
        };
    }();
    // Rows 0 to 8 follow the amp index and row 9 is reached only through the flag, so row order
    // matters. Out-of-range indices clamp: -1 gives row 0 and 12 gives row 8.
    return styles[heavyMetal ? 9 : (size_t) juce::jlimit (0, 8, ampIndex)];
}
