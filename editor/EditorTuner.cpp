#include "editor/HarmosineEditor.h"

#include <cmath>

// The tuner step: the newest input through the pitch detector, smoothed from tick to tick.

void HarmosineEditor::updateTuner()
{
    // The ring may hold fewer samples than the tuner's window: detect on what it can copy.
    const int count = juce::jmin ((int) tunerSamples.size(), HarmosineProcessor::inputRingSize);
    processor.readRingBuffer (tunerSamples.data(), count);
    float confidence = 0.0f;
    const float f = pitchDetector.detectPitch (tunerSamples.data(), count, processor.getSampleRate(), confidence);

    if (f > 0.0f && confidence > 0.6f)
    {
        const float n = editorCards::noteFromFrequency (f);
        smoothedNote = smoothedNote < 0.0f || std::abs (smoothedNote - n) > 0.5f ? n : 0.6f * smoothedNote + 0.4f * n;
        tunerMisses = 0;
    }
    else if (++tunerMisses > 8)
        smoothedNote = -1.0f;

    if (smoothedNote < 0.0f)
    {
        tunerCard.note = -1;
        tunerCard.cents = 0.0f;
        tunerCard.frequency = 0.0f;
    }
    else
    {
        tunerCard.note = (int) std::nearbyint (smoothedNote); // halves to even
        tunerCard.cents = (smoothedNote - (float) tunerCard.note) * 100.0f;
        tunerCard.frequency = editorCards::frequencyFromNote (smoothedNote);
    }
    tunerCard.repaint();
}
