#include "processor/HarmosineProcessor.h"

#include <memory>

juce::AudioBuffer<float> HarmosineProcessor::renderCaptureOffline (const juce::AudioBuffer<float>& capture,
                                                                   const RigSettings& settings, int tone)
{
    tone = juce::jlimit (0, toneCount - 1, tone);
    // A private engine: the live one is the audio thread's alone.
    offlineEngine->prepare (sampleRate, blockSize);
    RigBlockFacts facts;
    facts.tone = tone;
    facts.transposeSemitones = toneRecord (tone).builtInTranspose;
    facts.synth = captureSynthSettings();

    const int total = capture.getNumSamples();
    juce::AudioBuffer<float> rendered (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    const bool clear = capture.hasBeenCleared() || capture.getNumChannels() == 0;
    for (int offset = 0; offset < total; offset += blockSize)
    {
        const int n = std::min (blockSize, total - offset);
        block.setSize (2, n, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
        {
            if (clear)
                block.clear (channel, 0, n);
            else
                block.copyFrom (channel, 0, capture, std::min (channel, capture.getNumChannels() - 1), offset, n);
        }
        offlineEngine->processCapture (block, settings, facts);
        for (int channel = 0; channel < 2; ++channel)
            rendered.copyFrom (channel, offset, block, channel, 0, n);
    }
    return rendered;
}
