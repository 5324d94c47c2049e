#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The response curve of the ten-band output equaliser above its faders.
class OutputEQView : public juce::Component
{
public:
    void paint (juce::Graphics&) override;

    // The sample rate the curve is evaluated at; the editor answers with the processor's.
    std::function<double()> sampleRateQuery;
};
