#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The response of the whole output equaliser (the ten graphic bands in series with the five
// legacy tone bands), in dB at one frequency, designed with the audio path's own sections.
// Gains in dB; a response of nothing reads -100 dB.
double outputEqMagnitude (const float* graphicGainsDb, double frequencyHz, double sampleRate, const float* legacyGainsDb);
double legacyEqMagnitude (const float* legacyGainsDb, double frequencyHz, double sampleRate);

// The response curve of the ten-band output equaliser above its faders, with one node per
// band that is dragged up and down. The curve follows the parameters; it is rebuilt only
// when a gain, the sample rate or the size changes.
class OutputEQView : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    static constexpr int bandCount = 10, legacyBandCount = 5;

    explicit OutputEQView (juce::AudioProcessorValueTreeState& parameters);
    ~OutputEQView() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void visibilityChanged() override;

    float frequencyToX (double hz) const;
    float gainToY (double db) const;
    void endBandGesture();

    // Where band b's node sits now: on the curve at the band's centre.
    juce::Point<float> nodePosition (int band);
    int draggedBand() const { return dragged; }

    // The sample rate the curve is designed at; the editor answers with the processor's.
    std::function<double()> sampleRateQuery;

private:
    struct Settings
    {
        std::array<float, bandCount> gains {};
        std::array<float, legacyBandCount> legacy {};
        double sampleRate = 0.0;
        int width = -1, height = -1;
        bool operator== (const Settings&) const;
    };
    Settings currentSettings() const;
    // Brings the curve, its fill and the nodes up to date with the parameters.
    void refreshCurve();
    juce::RangedAudioParameter& bandParameter (int band) const;
    int bandNear (juce::Point<float> point, bool nearest);

    juce::AudioProcessorValueTreeState& parameters;
    int dragged = -1;
    float pressY = 0.0f, startGain = 0.0f;

    Settings drawn;
    juce::Path curve, fill;
    std::array<juce::Point<float>, bandCount> nodes {};
};
