/*
 * Builds cabinet impulse files in memory, so tests need no audio assets. Samples are encoded as
 * WAV blocks held by a SyntheticCabinets object, and sources() hands out the addresses and sizes
 * of those blocks, so the object has to stay alive while they are used.
 */
#include "SyntheticCabinets.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace testSupport
{
juce::MemoryBlock makeWav (const std::vector<float>& samples, double sampleRate)
{
    juce::MemoryBlock block;
    {
        // The writer owns the stream, and both must be destroyed before block is returned: that
        // completes the header and trims the block to the bytes written.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (block, false), sampleRate, 1, 32, {}, 0));
        const float* channels[] = { samples.data() };
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    }
    return block;
}

std::vector<float> decayingNoise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<float> out ((size_t) length);
    // The envelope falls to 1/e after 0.004 * length * (seed + 2) samples, about 115 for length
    // 9600 and seed 1. The seed must stay above -2 for a decay.
    for (int i = 0; i < length; ++i)
        out[(size_t) i] = (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / (0.004f * (float) length * (float) (seed + 2)));
    return out;
}

SyntheticCabinets::SyntheticCabinets (double fileRate)
{
    for (int k = 0; k < hsAudio::numCabinets; ++k)
        files[(size_t) k] = makeWav (decayingNoise ((int) (0.2 * fileRate), k + 1), fileRate);
}

SyntheticCabinets::SyntheticCabinets (const std::vector<float>& samples, double fileRate)
{
    for (auto& file : files)
        file = makeWav (samples, fileRate);
}

hsAudio::CabinetImpulseSources SyntheticCabinets::sources() const
{
    hsAudio::CabinetImpulseSources out;
    for (int k = 0; k < hsAudio::numCabinets; ++k)
        out[(size_t) k] = { static_cast<const char*> (files[(size_t) k].getData()), (int) files[(size_t) k].getSize() };
    return out;
}

hsAudio::CabinetImpulseSources withUnreadableFirstFile (hsAudio::CabinetImpulseSources sources)
{
    // Static, because the returned entry refers to it after the call.
    static const char notAudio[] = "RIFF-but-not-really-a-wave-file-at-all";
    sources[0] = { notAudio, (int) sizeof (notAudio) };
    return sources;
}
} // namespace testSupport
