/*
 * Turns band values into a drawable path and keeps it until the shape, area or values differ.
 * Frequencies map to x on a logarithmic scale, and the shape decides which of the two y mappings
 * applies.
 */
#include "editor/views/CurvePath.h"

#include <algorithm>
#include <cmath>

float CurvePath::xOf (juce::Rectangle<float> area, float hz)
{
    // 12 kHz is 300 times 40 Hz, so the quotient runs from 0 to 1; about 693 Hz lands in the
    // middle. The frequency must be above zero.
    return area.getX() + area.getWidth() * std::log (hz / 40.0f) / std::log (300.0f);
}

float CurvePath::correctionY (juce::Rectangle<float> area, float gainDb)
{
    return area.getCentreY() - area.getHeight() * juce::jlimit (-12.0f, 12.0f, gainDb) / 24.0f;
}

float CurvePath::spectrumY (juce::Rectangle<float> area, float level, float maximum)
{
    // A level 60 below the maximum reaches the bottom edge, and anything lower is clamped there.
    return area.getBottom() - area.getHeight() * juce::jlimit (0.0f, 1.0f, (level - maximum + 60.0f) / 63.0f);
}

// The returned reference is to the one cached path, so the next rebuild overwrites it.
const juce::Path& CurvePath::get (Shape wanted, juce::Rectangle<float> area, const Values& values)
{
    if (built && wanted == shape && area == builtArea && values == builtValues)
        return path;
    built = true;
    shape = wanted;
    builtArea = area;
    builtValues = values;
    ++rebuildCount;

    path.clear();
    path.preallocateSpace (3 * (profileBandCount + 3));
    const float maximum = *std::max_element (values.begin(), values.end());
    const auto yOf = [&] (float v)
    { return shape == Shape::correction ? correctionY (area, v) : spectrumY (area, v, maximum); };
    if (shape == Shape::spectrumFill)
        path.startNewSubPath (xOf (area, profileBandCentreHz (0)), area.getBottom());
    for (int i = 0; i < profileBandCount; ++i)
    {
        const juce::Point<float> p (xOf (area, profileBandCentreHz (i)), yOf (values[(size_t) i]));
        if (i == 0 && shape != Shape::spectrumFill)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    if (shape == Shape::spectrumFill)
    {
        path.lineTo (xOf (area, profileBandCentreHz (profileBandCount - 1)), area.getBottom());
        path.closeSubPath();
    }
    return path;
}
