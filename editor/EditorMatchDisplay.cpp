/*
 * Paints the match graph and the segmented level meters. drawMatchDisplay picks the graph's form:
 * during a capture, or without a valid match, it hands over to drawSpectrumView, and otherwise it
 * draws the correction curve. The curves come from the holders in matchPaths, each given a shape,
 * an area and the band values. Both forms place their frequency labels through CurvePath::xOf, so
 * the marks line up when the view changes.
 */
#include "editor/HarmosineEditor.h"

#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

// The Match section's graph and the two level meters. They read only the editor's copies and
// the processor's atomics, so painting never waits for the processor.

namespace
{
const std::pair<float, const char*> frequencyMarks[] { { 40.0f, "40" },   { 100.0f, "100" }, { 250.0f, "250" }, { 630.0f, "630" },
                                                       { 1000.0f, "1K" }, { 4000.0f, "4K" }, { 10000.0f, "10K" } };

void drawFrequencyLabels (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (Palette::textMuted);
    // Each label box is 48 wide and starts 24 to the left, which centres the text on its
    // frequency.
    for (const auto& [hz, label] : frequencyMarks)
        g.drawText (label, (int) CurvePath::xOf (area, hz) - 24, (int) area.getBottom() + 8, 48, 16,
                    juce::Justification::centred, true);
}

bool capturing (int learnState) { return learnState == 1 || learnState == 2; }
} // namespace

void HarmosineEditor::drawMatchDisplay (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (capturing (processor.learnState.load()) || ! processor.matchValid.load())
    {
        drawSpectrumView (g, area);
        return;
    }
    const float x = area.getX(), y = area.getY(), right = area.getRight();
    g.setFont (editorFont (10.0f));
    for (float gain : { -12.0f, 0.0f, 12.0f })
    {
        const int lineY = (int) CurvePath::correctionY (area, gain);
        g.setColour (gain == 0.0f ? Palette::textMuted.withAlpha (0.4f) : Palette::outline);
        g.drawHorizontalLine (lineY, x, right);
        g.setColour (Palette::textMuted);
        // Only a positive gain needs a sign added; -12 brings its own and 0 has none.
        g.drawText ((gain > 0.0f ? "+" : "") + juce::String ((int) gain), (int) (x - 38.0f), lineY - 7, 30, 14,
                    juce::Justification::centredRight, true);
    }
    drawFrequencyLabels (g, area);

    CurvePath::Values values {};
    if (liveCurve.valid)
        std::copy_n (matchEqDisplay.begin(), profileBandCount, values.begin());
    else if (referenceCurve.valid)
        for (int i = 0; i < profileBandCount; ++i)
            values[(size_t) i] = juce::jlimit (-12.0f, 12.0f, 0.4f * referenceCurve.linked[(size_t) i]);
    // The same path is stroked twice, a wide accent line and then a thin text-coloured one on top,
    // which gives the curve a bright core.
    const auto& curve = matchPaths.correction.get (CurvePath::Shape::correction, area, values);
    const juce::PathStrokeType rounded (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (Palette::accent);
    g.strokePath (curve, rounded);
    g.setColour (Palette::text);
    g.strokePath (curve, juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // matchEqDisplay holds the left bands first and the right bands after them, so the second
    // curve starts at profileBandCount. It has its own path holder, apart from the left curve's.
    if (outputModeBox.box.getSelectedId() == 3 && liveCurve.valid)
    {
        std::copy_n (matchEqDisplay.begin() + profileBandCount, profileBandCount, values.begin());
        g.setColour (Palette::reference);
        g.strokePath (matchPaths.rightCorrection.get (CurvePath::Shape::correction, area, values), juce::PathStrokeType (2.0f));
        g.setFont (editorFont (12.0f));
        g.setColour (Palette::accent);
        g.drawText ("LEFT", (int) right - 150, (int) y - 24, 70, 18, juce::Justification::centredRight, true);
        g.setColour (Palette::reference);
        g.drawText ("RIGHT", (int) right - 70, (int) y - 24, 70, 18, juce::Justification::centredRight, true);
    }
}

void HarmosineEditor::drawSpectrumView (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float x = area.getX(), y = area.getY(), h = area.getHeight(), bottom = area.getBottom(), right = area.getRight();
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f));
    for (int d : { 0, -30, -60 })
    {
        // The scale covers 63 dB from -60 at the bottom edge, so 0 sits 60/63 of the height up, a
        // little below the top. The last 8 pixels centre the 16-pixel label on its level.
        const float top = bottom - h * juce::jlimit (0.0f, 1.0f, (float) (d + 60) / 63.0f) - 8.0f;
        g.drawText (juce::String (d), juce::roundToInt (x - 40.0f), juce::roundToInt (top), 32, 16,
                    juce::Justification::centredRight, true);
    }
    g.setFont (editorFont (10.0f));
    g.setColour (Palette::outline);
    for (const auto& mark : frequencyMarks)
        g.drawVerticalLine ((int) CurvePath::xOf (area, mark.first), y, bottom);
    drawFrequencyLabels (g, area);

    // Drawn before the live curve, so that the player's own spectrum lies on top of it.
    if (referenceCurve.valid)
    {
        g.setColour (Palette::reference.withAlpha (0.55f));
        g.strokePath (matchPaths.reference.get (CurvePath::Shape::spectrum, area, referenceCurve.linked),
                      juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    g.setFont (editorFont (11.0f, juce::Font::bold));
    // Outside a capture there is no live spectrum to show, so the view ends with the target curve
    // and its label.
    if (! capturing (processor.learnState.load()))
    {
        g.setColour (Palette::reference);
        g.drawText ("TARGET", (int) right - 100, (int) y - 24, 100, 18, juce::Justification::centredRight, true);
        return;
    }
    g.setGradientFill (juce::ColourGradient::vertical (Palette::accent.withAlpha (0.55f), y, Palette::accent.withAlpha (0.08f), bottom));
    g.fillPath (matchPaths.liveFill.get (CurvePath::Shape::spectrumFill, area, liveDisplay));
    g.setColour (Palette::text);
    g.strokePath (matchPaths.live.get (CurvePath::Shape::spectrum, area, liveDisplay),
                  juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Palette::accent);
    g.drawText ("YOUR GUITAR", (int) right - 230, (int) y - 4, 110, 14, juce::Justification::centredRight, true);
    g.setColour (Palette::reference);
    g.drawText ("SONG", (int) right - 110, (int) y - 4, 110, 14, juce::Justification::centredRight, true);
}

void HarmosineEditor::drawLevelMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, float peak)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f, juce::Font::bold));
    g.drawText (label, (int) x, (int) y, (int) w, 16, juce::Justification::centred, true);

    // The test avoids the logarithm of zero, and anything quieter than -60 dB reads as -60. A peak
    // of 0.1 gives -20 dB.
    const float level = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;
    // -60 to 0 dB maps to 0 to 10 segments: -20 dB gives 6.67, so 7 are lit.
    const int lit = juce::roundToInt (juce::jlimit (0.0f, 1.0f, (level + 60.0f) / 60.0f) * 10.0f);
    // The 46 pixels are kept for the label above and the reading below. The 36 in the next line
    // are the nine gaps of 4 between ten segments, so a height of 182 leaves 136 and segments of
    // 10. In an area too low for that the segment size is not positive and the loop draws nothing.
    const float usable = juce::jmax (h - 46.0f, 0.0f);
    const float segment = (usable - 36.0f) / 10.0f;
    for (int i = 0; i < 10 && segment > 0.0f; ++i)
    {
        // Only the two top segments can turn to the alert colour, and only when lit with a peak of
        // 0.99 or more; the lower ones keep the accent colour.
        g.setColour (i >= lit ? Palette::outline : i >= 8 && peak >= 0.99f ? Palette::alert : Palette::accent);
        g.fillRoundedRectangle (x, y + 22.0f + usable - (float) (i + 1) * segment - 4.0f * (float) i, w, segment, 3.0f);
    }

    g.setColour (Palette::textMuted);
    g.setFont (editorFont (11.0f));
    g.drawText (juce::String (juce::roundToInt (level)) + " dB", (int) x, (int) (y + h - 18.0f), (int) w, 16,
                juce::Justification::centred, true);
}
