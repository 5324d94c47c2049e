#pragma once

#include "engine/analysis/ProfileCurve.h"

#include <juce_graphics/juce_graphics.h>

// One curve of the match section as a path over the 128 profile bands, rebuilt only when its
// values or its area changed, so that repainting at the timer's rate builds no paths.
class CurvePath
{
public:
    using Values = std::array<float, profileBandCount>;

    // The horizontal place of a frequency: 40 Hz on the left edge, 12 kHz on the right.
    static float xOf (juce::Rectangle<float> area, float hz);

    enum class Shape
    {
        correction, // dB gains, +12 at the top edge and -12 at the bottom, clamped
        spectrum,   // relative levels, the curve's maximum at 60/63 of the height
        spectrumFill
    };

    const juce::Path& get (Shape, juce::Rectangle<float> area, const Values&);
    int rebuilds() const noexcept { return rebuildCount; }

    static float correctionY (juce::Rectangle<float> area, float gainDb);
    static float spectrumY (juce::Rectangle<float> area, float level, float maximum);

private:
    juce::Path path;
    Shape shape = Shape::correction;
    juce::Rectangle<float> builtArea;
    Values builtValues {};
    bool built = false;
    int rebuildCount = 0;
};
