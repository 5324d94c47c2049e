/*
 * Draws the combined response of a fifteen-section equaliser and lets the ten graphic bands be
 * dragged on it. Parameter values are the single source of truth: a drag writes to the parameter
 * and asks for a repaint, and the curve is then rebuilt from what the parameters hold. Painting,
 * hit testing and node queries first call refreshCurve(), which returns early while its snapshot
 * of inputs still matches. A drag is one host gesture, opened in mouseDown() and closed through
 * endBandGesture(), with the dragged band index marking it as open.
 */
#include "editor/views/OutputEQView.h"

#include "editor/looks/EditorFont.h"
#include "engine/filters/Biquad.h"
#include "engine/filters/EqualiserBands.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
// The order matters: entry k supplies the gain for the section designed at toneBandHz[k].
const char* const legacyIds[OutputEQView::legacyBandCount] { "eq90", "eq250", "eq750", "eq2200", "eq6500" };
const juce::Colour curveColour { 0xffb6e8cf };
const juce::Colour gridColour { 0xff38443a };
const juce::Colour labelColour { 0xffa6b3a2 };

// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int nint (double x) { return (int) std::nearbyint (x); }

// The fifteen sections designed once, then asked for their response at many frequencies.
class EqResponse
{
public:
    // Each gain array is read by band index and must hold a value for every band of its group. A
    // null graphicDb leaves the graphic sections undesigned, which suffices for legacyDb() because
    // it reads the legacy ones alone.
    EqResponse (const float* graphicDb, double sampleRate, const float* legacyDb) : rate (sampleRate)
    {
        using namespace EqualiserBands;
        for (int k = 0; k < toneBandCount; ++k)
            makePeakBiquad (legacy[(size_t) k], rate, limitedBandHz (toneBandHz[k], rate), toneBandQ, legacyDb[k]);
        if (graphicDb != nullptr)
            for (int k = 0; k < graphicBandCount; ++k)
                makePeakBiquad (graphic[(size_t) k], rate, limitedBandHz (graphicBandHz[k], rate), graphicBandQ, graphicDb[k]);
    }

    double legacyDb (double hz) const
    {
        // Sections in series multiply their linear magnitudes. The logarithm of zero is minus
        // infinity, so a zero product is answered with the -100 dB floor directly.
        double product = 1.0;
        for (const auto& section : legacy)
            product *= biquadMagnitudeAt (section, hz, rate);
        return product > 0.0 ? std::max (20.0 * std::log10 (product), -100.0) : -100.0;
    }

    double totalDb (double hz) const
    {
        const double legacyPart = legacyDb (hz);
        // Back from dB to a linear factor, so the graphic sections can be multiplied on: +6 dB
        // becomes about 1.995. A legacy part at the floor counts as zero and keeps the total at
        // -100.
        double m = legacyPart > -100.0 ? std::pow (10.0, 0.05 * legacyPart) : 0.0;
        for (const auto& section : graphic)
            m *= biquadMagnitudeAt (section, hz, rate);
        return m > 0.0 ? std::max (20.0 * std::log10 (m), -100.0) : -100.0;
    }

private:
    double rate;
    std::array<BiquadCoefficients, EqualiserBands::toneBandCount> legacy;
    std::array<BiquadCoefficients, EqualiserBands::graphicBandCount> graphic;
};
} // namespace

double legacyEqMagnitude (const float* legacyGainsDb, double frequencyHz, double sampleRate)
{
    // The sections are designed afresh on each call. For many frequencies at the same gains, keep
    // one EqResponse and ask it repeatedly, as refreshCurve() does.
    return EqResponse (nullptr, sampleRate, legacyGainsDb).legacyDb (frequencyHz);
}

double outputEqMagnitude (const float* graphicGainsDb, double frequencyHz, double sampleRate, const float* legacyGainsDb)
{
    return EqResponse (graphicGainsDb, sampleRate, legacyGainsDb).totalDb (frequencyHz);
}

//==============================================================================
OutputEQView::OutputEQView (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    setTitle ("Output EQ frequency response");
    setTooltip ("Drag a node vertically to change gain. Double-click a node to reset its band. Frequencies and bandwidth "
                "stay fixed.");
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

// Closes a drag still open, so the host is not left with an unfinished gesture. This touches the
// parameter, so the parameter tree must outlive the view.
OutputEQView::~OutputEQView() { endBandGesture(); }

bool OutputEQView::Settings::operator== (const Settings& o) const
{
    // Size belongs to the comparison because the cached curve and nodes are stored in pixels.
    return gains == o.gains && legacy == o.legacy && sampleRate == o.sampleRate && width == o.width && height == o.height;
}

OutputEQView::Settings OutputEQView::currentSettings() const
{
    Settings s;
    // The looked-up pointers are dereferenced unchecked, so every id in both tables must exist in
    // the parameter layout.
    for (int b = 0; b < bandCount; ++b)
        s.gains[(size_t) b] = parameters.getRawParameterValue (graphicEqParameterIds[b])->load();
    for (int b = 0; b < legacyBandCount; ++b)
        s.legacy[(size_t) b] = parameters.getRawParameterValue (legacyIds[b])->load();
    // With no query set, or an answer of zero or less, the curve is designed at 48 kHz.
    const double provided = sampleRateQuery ? sampleRateQuery() : 0.0;
    s.sampleRate = provided > 0.0 ? provided : 48000.0;
    s.width = getWidth();
    s.height = getHeight();
    return s;
}

float OutputEQView::frequencyToX (double hz) const
{
    // Logarithmic axis from 20 Hz to 20 kHz, a ratio of 1000, with margins of 44 pixels left and
    // 24 right. At width 668 the plot is 600 wide, and 200 Hz lands a third of the way along, at x
    // = 244.
    const float pw = (float) juce::jmax (getWidth() - 68, 0);
    return 44.0f + pw * (float) (std::log (hz / 20.0) / std::log (1000.0));
}

float OutputEQView::gainToY (double db) const
{
    // The scale spans 36 dB with 0 dB in the middle, and values beyond ±18 dB stick to the edge.
    // At height 216 the plot is 180 high, 5 pixels per dB: 0 dB sits at y = 100 and +12 dB at y =
    // 40.
    const float ph = (float) juce::jmax (getHeight() - 36, 0);
    return 10.0f + ph / 2.0f - ph * (float) juce::jlimit (-18.0, 18.0, db) / 36.0f;
}

void OutputEQView::refreshCurve()
{
    const auto now = currentSettings();
    // The initial snapshot has width -1, which no component has, so the first call builds the
    // curve.
    if (now == drawn)
        return;
    drawn = now;

    const EqResponse response (now.gains.data(), now.sampleRate, now.legacy.data());
    const float left = 44.0f, pw = (float) juce::jmax (now.width - 68, 0);
    curve.clear();
    const int columns = nint (pw);
    for (int i = 0; i <= columns; ++i)
    {
        // The inverse of frequencyToX(), giving one point per pixel column; change both together.
        // A plot of no width yields a single point at 20 Hz.
        const double f = 20.0 * std::pow (1000.0, pw > 0.0f ? (double) i / pw : 0.0);
        const juce::Point<float> p (left + (float) i, gainToY (response.totalDb (f)));
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    // Closed along the 0 dB line, so boosts are shaded down to it and cuts up to it.
    fill = curve;
    fill.lineTo (left + pw, gainToY (0.0));
    fill.lineTo (left, gainToY (0.0));
    fill.closeSubPath();

    for (int b = 0; b < bandCount; ++b)
    {
        const double centre = EqualiserBands::graphicBandHz[b];
        // Nodes use the total response, so neighbouring and legacy bands can place a node above or
        // below its own band's gain.
        nodes[(size_t) b] = { frequencyToX (centre), gainToY (response.totalDb (centre)) };
    }
}

juce::Point<float> OutputEQView::nodePosition (int band)
{
    refreshCurve();
    return nodes[(size_t) band];
}

void OutputEQView::paint (juce::Graphics& g)
{
    refreshCurve();
    const float left = 44.0f, top = 10.0f;
    const float pw = (float) juce::jmax (getWidth() - 68, 0), ph = (float) juce::jmax (getHeight() - 36, 0);

    g.setColour (juce::Colour (0xff1c231e));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    g.setFont (editorFont (11.0f));

    for (const int gain : { -12, 0, 12 })
    {
        const int y = nint (gainToY (gain));
        g.setColour (gridColour.withAlpha (gain == 0 ? 1.0f : 0.5f));
        g.drawHorizontalLine (y, left, left + pw);
        g.setColour (labelColour);
        g.drawText ((gain > 0 ? "+" : "") + juce::String (gain), 2, y - 8, 32, 16, juce::Justification::centredRight);
    }
    for (const int hz : { 20, 100, 500, 2000, 8000, 20000 })
    {
        const int x = nint (frequencyToX (hz));
        g.setColour (gridColour.withAlpha (0.5f));
        g.drawVerticalLine (x, top, top + ph);
        g.setColour (labelColour);
        g.drawText (hz >= 1000 ? juce::String (hz / 1000) + "k" : juce::String (hz), x - 22, nint (top + ph) + 5, 44, 16,
                    juce::Justification::centred);
    }

    {
        // The clip keeps the stroke and fill inside the plot. It ends with this block, so node
        // discs at the edge are drawn whole.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (nint (left), nint (top), nint (pw), nint (ph));
        g.setColour (curveColour.withAlpha (0.09f));
        g.fillPath (fill);
        g.setColour (curveColour);
        g.strokePath (curve, juce::PathStrokeType (2.0f));
    }

    for (const auto& node : nodes)
    {
        const auto disc = juce::Rectangle<float> (14.0f, 14.0f).withCentre (node);
        g.setColour (juce::Colour (0xff171e19));
        g.fillEllipse (disc);
        g.setColour (curveColour);
        g.drawEllipse (disc, 2.0f);
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (node));
    }
}

juce::RangedAudioParameter& OutputEQView::bandParameter (int band) const
{
    return *parameters.getParameter (graphicEqParameterIds[band]);
}

// The band whose node lies within 22 pixels: the nearest one (the lower on a tie), or the
// first in band order.
int OutputEQView::bandNear (juce::Point<float> point, bool nearest)
{
    refreshCurve();
    int found = -1;
    // Serves as both the reach and the best distance so far. The strict comparison leaves out a
    // node exactly 22 pixels away.
    float best = 22.0f;
    for (int b = 0; b < bandCount; ++b)
    {
        const float d = point.getDistanceFrom (nodes[(size_t) b]);
        if (d < best)
        {
            found = b;
            best = d;
            if (! nearest)
                break;
        }
    }
    return found;
}

void OutputEQView::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Closes any earlier drag before a new one overwrites the band index, keeping begin and end
    // calls paired.
    endBandGesture();
    const int band = bandNear (e.position, true);
    if (band < 0)
        return;
    auto& parameter = bandParameter (band);
    dragged = band;
    pressY = e.position.y;
    // The gain in dB, not the normalised value. Dragging works from this and the press height, so
    // pressing off a node's centre does not make the gain jump.
    startGain = parameter.convertFrom0to1 (parameter.getValue());
    parameter.beginChangeGesture();
}

void OutputEQView::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged < 0)
        return;
    // At least 1 here, where the drawing code allows 0, because it is a divisor.
    const float ph = (float) juce::jmax (getHeight() - 36, 1);
    // Upward movement raises the gain at the same scale as the plot: with 180 pixels of height, 20
    // pixels up add 4 dB. The result stops at ±12 dB, inside the drawn ±18.
    const float gain = juce::jlimit (-12.0f, 12.0f, startGain + (pressY - e.position.y) * 36.0f / ph);
    auto& parameter = bandParameter (dragged);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (gain));
    repaint();
}

void OutputEQView::mouseUp (const juce::MouseEvent&) { endBandGesture(); }

void OutputEQView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    endBandGesture();
    const int band = bandNear (e.position, false);
    if (band < 0)
        return;
    auto& parameter = bandParameter (band);
    // The reset is a complete gesture of its own and sets 0 dB, whatever default the parameter
    // has.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (0.0f));
    parameter.endChangeGesture();
    repaint();
}

// A view disabled or hidden mid-drag ends its gesture there.
void OutputEQView::enablementChanged()
{
    if (! isEnabled())
        endBandGesture();
}

void OutputEQView::visibilityChanged()
{
    if (! isVisible())
        endBandGesture();
}

void OutputEQView::endBandGesture()
{
    // Makes repeated calls harmless, so every path that may end a drag can call this without
    // checking first.
    if (dragged < 0)
        return;
    bandParameter (dragged).endChangeGesture();
    dragged = -1;
}
