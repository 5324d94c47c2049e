#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by the painters: fonts, textured fills, and the small
// pieces of hardware (screws, jacks, switches, lamps, speakers) that make a face
// read as real equipment.
namespace vevArt
{
enum class Face { sans, sansBold, condensedBold, serifBold, serifBoldItalic, monoBold };

// DejaVu typefaces read from the system font folder; the tool fails loudly when
// they are missing instead of silently rendering with some other face.
juce::Font font (Face face, float height);
bool fontsAvailable();

using P = juce::Point<float>;
using R = juce::Rectangle<float>;

void fillTextured (juce::Graphics& g, const juce::Path& shape, const juce::Image& texture, P origin);
void dropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

// A lit edge: light along the top-left, dark along the bottom-right of bounds.
void bevel (juce::Graphics& g, const juce::Path& shape, float width, juce::Colour light, juce::Colour dark);

// Vertical chrome-like gradient with a bright band.
juce::ColourGradient chromeGradient (R area, juce::Colour tint = juce::Colours::white);

void drawScrew (juce::Graphics& g, P centre, float radius, float angle, juce::Colour metal = juce::Colour (0xffb9bec2));
void drawJack (juce::Graphics& g, P centre, float radius);
void drawToggle (juce::Graphics& g, P centre, float size, bool up);
void drawJewel (juce::Graphics& g, P centre, float radius, juce::Colour glass, float glow);
void drawCornerProtector (juce::Graphics& g, P corner, float size, int quadrant, juce::Colour metal);
void drawStompSwitch (juce::Graphics& g, P centre, float radius);
void drawSpeakerCone (juce::Graphics& g, P centre, float radius, juce::Colour cone);
// Ticks from -sweep to +sweep radians about twelve o'clock (the default is 150 degrees each way).
void drawDialScale (juce::Graphics& g, P centre, float innerRadius, float outerRadius, juce::Colour colour, int ticks, bool numbers,
                    float sweep = 2.6179939f);
void drawEngravedText (juce::Graphics& g, const juce::String& text, const juce::Font& f, R area,
                       juce::Colour colour, juce::Justification justification, float depth = 1.0f);
} // namespace vevArt
