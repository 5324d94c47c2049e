#include "processor/HarmosineProcessor.h"

#include "processor/CaptureLevel.h"

#include <memory>

juce::AudioBuffer<float> HarmosineProcessor::renderCaptureOffline (const juce::AudioBuffer<float>& capture, int sampleCount,
                                                                   const RigSettings& settings, int tone,
                                                                   const std::function<bool()>& shouldStop) const
{
    tone = juce::jlimit (0, toneCount - 1, tone);
    RigBlockFacts facts;
    facts.tone = tone;
    facts.transposeSemitones = toneRecord (tone).builtInTranspose; // the "transpose" knob is the player's, not the capture's
    facts.synth = captureSynthSettings();

    // A private rig (the live engine is the audio thread's alone), prepared once per rate and
    // block size: preparing costs more than rendering a long capture. Otherwise a second of
    // silence first lets the last render's tails, ramps and fades die away.
    juce::AudioBuffer<float> block (2, blockSize);
    if (offlineEngine == nullptr || offlineEngine->getBlockSize() != blockSize || offlineEngine->getSampleRate() != sampleRate)
    {
        offlineEngine = std::make_unique<RigEngine>();
        offlineEngine->prepare (sampleRate, blockSize);
    }
    else
    {
        for (int flushed = 0; flushed < (int) sampleRate; flushed += blockSize)
        {
            block.clear();
            offlineEngine->processCapture (block, settings, facts);
        }
    }

    const int total = juce::jlimit (0, capture.getNumSamples(), sampleCount);
    juce::AudioBuffer<float> rendered (2, total);
    for (int offset = 0; offset < total; offset += blockSize)
    {
        // A device change or quit must not wait for a whole render.
        if (threadShouldExit() || (shouldStop && shouldStop()))
            return {};
        const int n = std::min (blockSize, total - offset);
        loadCaptureBlock (block, capture, offset, n);
        offlineEngine->processCapture (block, settings, facts);
        for (int channel = 0; channel < 2; ++channel)
            rendered.copyFrom (channel, offset, block, channel, 0, n);
    }
    return rendered;
}
