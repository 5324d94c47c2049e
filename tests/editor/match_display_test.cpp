/*
 * Paints the match graph and the level meter into off-screen images and compares pixels with the
 * colours and heights worked out from known values. The tests fill the editor's curves and the
 * processor's published state directly, so no audio runs. matchValid and the learn state choose
 * what the graph shows: the correction on a decibel scale, or the reference spectrum with the live
 * one over it while capturing. Curve colours are compared with a tolerance, because antialiased
 * lines need not reach the exact palette colour.
 */
#include "support/EditorFixture.h"

#include "editor/Palette.h"

#include <cmath>

namespace
{
// Spans x 80 to 1100 and y 279 to 502, inside the 1200 by 620 image of draw(). Painting and
// expectations both use it, so they move together.
const juce::Rectangle<float> graph { 80.0f, 279.0f, 1020.0f, 223.0f };

// Sum of the red, green and blue differences, from 0 for equal colours to 765 for black against
// white; alpha is ignored.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// A logarithmic axis from 40 Hz at the left edge to 40 * 300 = 12000 Hz at the right. 250 Hz lands
// at 80 + 1020 * ln 6.25 / ln 300, about x 408.
float xOf (float hz) { return graph.getX() + graph.getWidth() * std::log (hz / 40.0f) / std::log (300.0f); }

// The band nearest to a frequency, and the column it is drawn at.
int bandNear (float hz)
{
    int best = 0;
    // Distance is measured in Hz, not in octaves, and on a tie the lower band stays.
    for (int i = 1; i < profileBandCount; ++i)
        if (std::abs (profileBandCentreHz (i) - hz) < std::abs (profileBandCentreHz (best) - hz))
            best = i;
    return best;
}
} // namespace

class MatchDisplay : public EditorFixture
{
protected:
    juce::Image draw (const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::RGB, 1200, 620, true);
        juce::Graphics g (image);
        g.fillAll (Palette::surface);
        paint (g);
        return image;
    }
    juce::Image drawGraph()
    {
        return draw ([this] (juce::Graphics& g) { editor->drawMatchDisplay (g, graph); });
    }

    // The colour nearest to `colour` in a short column around (x, y).
    static int nearestIn (const juce::Image& image, float x, float y, juce::Colour colour, int reach = 3)
    {
        // Starts above the largest possible distance of 765, so the first pixel replaces it.
        int best = 1000;
        // The default reach covers seven rows, which takes up rounding and line width.
        for (int dy = -reach; dy <= reach; ++dy)
            best = std::min (best, distance (image.getPixelAt ((int) x, (int) std::round (y) + dy), colour));
        return best;
    }

    // All three curves get the same level, so a test using it does not depend on which of them is
    // read.
    static ProfileCurve flatCurve (float level)
    {
        ProfileCurve curve;
        curve.linked.fill (level);
        curve.left.fill (level);
        curve.right.fill (level);
        curve.valid = true;
        return curve;
    }
};

TEST_F (MatchDisplay, TheCorrectionIsDrawnOnItsDecibelScale)
{
    processor.matchValid.store (true);
    processor.learnState.store (0);
    editor->liveCurve = flatCurve (0.0f);
    editor->referenceCurve = flatCurve (0.0f);
    // Left +6 dB everywhere but +20 (drawn at the top edge) near 1 kHz; right -6 dB.
    std::fill (editor->matchEqDisplay.begin(), editor->matchEqDisplay.begin() + profileBandCount, 6.0f);
    // The array holds all the left bands first, then all the right ones, so a left band's index is
    // the band number itself.
    std::fill (editor->matchEqDisplay.begin() + profileBandCount, editor->matchEqDisplay.end(), -6.0f);
    const int peak = bandNear (1000.0f);
    editor->matchEqDisplay[(size_t) peak] = 20.0f;
    const float centre = graph.getCentreY();

    struct Case
    {
        int mode;
        bool rightDrawn;
    };
    for (const auto& c : { Case { 1, false }, Case { 2, false }, Case { 3, true } })
    {
        editor->outputModeBox.box.setSelectedId (c.mode, juce::dontSendNotification);
        const auto image = drawGraph();
        // The height of 223 pixels stands for 24 dB, from -12 to +12. 6 dB is 55.75 pixels, which
        // puts the left curve at 390.5 - 55.75, about y 335.
        EXPECT_LT (nearestIn (image, xOf (250.0f), centre - graph.getHeight() * 6.0f / 24.0f, Palette::text), 40) << c.mode;
        EXPECT_LT (nearestIn (image, xOf (profileBandCentreHz (peak)), graph.getY(), Palette::text), 60) << "clamped to +12";
        // Nothing may be drawn at +9 dB. Without this, a filled area or a smear through the column
        // would also pass the check at +6.
        EXPECT_EQ (nearestIn (image, xOf (250.0f), centre - graph.getHeight() * 9.0f / 24.0f, Palette::text, 1) < 60, false);
        const bool right = nearestIn (image, xOf (250.0f), centre + graph.getHeight() * 6.0f / 24.0f, Palette::reference) < 40;
        EXPECT_EQ (right, c.rightDrawn) << c.mode;
    }

    // Neither curve valid: a flat line at 0 dB.
    editor->liveCurve.valid = false;
    editor->referenceCurve.valid = false;
    editor->outputModeBox.box.setSelectedId (1, juce::dontSendNotification);
    const auto flat = drawGraph();
    EXPECT_LT (nearestIn (flat, xOf (250.0f), centre, Palette::text), 40);
    // matchEqDisplay still holds +6 dB here, so this proves that the invalid curves suppress the
    // stored correction.
    EXPECT_GT (nearestIn (flat, xOf (250.0f), centre - graph.getHeight() * 6.0f / 24.0f, Palette::text), 100);
}

TEST_F (MatchDisplay, TheSpectrumViewShowsTheTargetAndWhileCapturingTheGuitar)
{
    processor.matchValid.store (false);
    // The reference peaks at 1 kHz, far below 0 dB: normalised, its peak sits at 60/63 of the height.
    ProfileCurve reference = flatCurve (-80.0f);
    const int peak = bandNear (1000.0f);
    reference.linked[(size_t) peak] = -50.0f;
    editor->referenceCurve = reference;
    editor->liveDisplay.fill (-60.0f);
    for (int i = 0; i < profileBandCount; ++i)
        editor->liveDisplay[(size_t) i] = -60.0f + 30.0f * (float) i / (profileBandCount - 1); // rising to the right
    // The peak is drawn 60/63 of the way up, at 502 - 212.4, about y 290. The live curve below has
    // its maximum in the last band, so its peak is looked for at the same height but at the right
    // edge, away from the reference's peak.
    const float topOfScale = graph.getBottom() - graph.getHeight() * 60.0f / 63.0f;
    const auto referenceDrawn = [&] (const juce::Image& image)
    { return nearestIn (image, xOf (profileBandCentreHz (peak)), topOfScale, Palette::surface.interpolatedWith (Palette::reference, 0.55f)) < 40; };
    // One pixel to the left of the last band's centre, so that the sample is not taken at the very
    // end of the line.
    const auto liveDrawn = [&] (const juce::Image& image)
    { return nearestIn (image, xOf (profileBandCentreHz (profileBandCount - 1)) - 1.0f, topOfScale, Palette::text) < 60; };

    struct Case
    {
        const char* what;
        int learnState;
        bool referenceValid, reference, live;
    };
    const Case cases[] { { "idle: the target alone", 0, true, true, false },
                         { "analysing: the target alone", 4, true, true, false },
                         { "capturing: the guitar over the target", 2, true, true, true },
                         { "no valid reference: nothing", 0, false, false, false } };
    for (const auto& c : cases)
    {
        processor.learnState.store (c.learnState);
        editor->referenceCurve.valid = c.referenceValid;
        const auto image = drawGraph();
        EXPECT_EQ (referenceDrawn (image), c.reference) << c.what;
        EXPECT_EQ (liveDrawn (image), c.live) << c.what;
    }

    // Painting the same data again builds no path.
    processor.learnState.store (2);
    editor->referenceCurve.valid = true;
    drawGraph();
    // The count is taken after one drawing with the final state, so a rebuild caused by the state
    // change just above is not charged to the repeat.
    const int built = editor->matchPaths.reference.rebuilds() + editor->matchPaths.live.rebuilds();
    drawGraph();
    EXPECT_EQ (editor->matchPaths.reference.rebuilds() + editor->matchPaths.live.rebuilds(), built);
}

TEST_F (MatchDisplay, MetersLightASegmentPerSixDecibels)
{
    // A tall meter, so every segment is many pixels high: usable 400, segments 36.4.
    const juce::Rectangle<float> meter { 20.0f, 10.0f, 62.0f, 446.0f };
    // 46 of the 446 pixels are not usable, and nine gaps of 4 pixels take 36 more, which leaves
    // 364 / 10 = 36.4 for a segment.
    const float usable = 400.0f, segment = (usable - 36.0f) / 10.0f;
    struct Case
    {
        float peak;
        int lit;
        bool alert;
    };
    // A peak of 0.1 is -20 dB, 40 dB above the -60 dB of 0.001 that lights nothing; 40 / 6 = 6.7
    // shows as 7 segments. The alert begins between 0.98 and 0.99, and a negative peak reads as
    // silence.
    const Case cases[] { { 1.0f, 10, true }, { 0.99f, 10, true }, { 0.98f, 10, false }, { 0.1f, 7, false },
                         { 0.001f, 0, false }, { 0.0f, 0, false }, { -1.0f, 0, false } };
    for (const auto& c : cases)
    {
        const auto image = draw ([&] (juce::Graphics& g) { editor->drawLevelMeter (g, meter, "INPUT", c.peak); });
        for (int i = 0; i < 10; ++i)
        {
            // The middle of segment i, counted from the bottom: segment 0 is sampled at about y
            // 414 and segment 9 at about y 50.
            const float y = meter.getY() + 22.0f + usable - (float) (i + 1) * segment - 4.0f * (float) i + segment / 2.0f;
            // Only the top two segments change to the alert colour; those below keep the accent
            // even when the peak is at full scale.
            const auto expected = i >= c.lit ? Palette::outline : (i >= 8 && c.alert) ? Palette::alert : Palette::accent;
            EXPECT_EQ (image.getPixelAt ((int) meter.getCentreX(), (int) y), expected) << c.peak << " segment " << i;
        }
    }

    // Shorter than 46 pixels: no segment at all.
    const auto tiny = draw ([&] (juce::Graphics& g) { editor->drawLevelMeter (g, { 20.0f, 10.0f, 62.0f, 40.0f }, "", 1.0f); });
    for (int y = 10; y < 50; ++y)
        EXPECT_NE (tiny.getPixelAt (51, y), Palette::accent) << y;
}
