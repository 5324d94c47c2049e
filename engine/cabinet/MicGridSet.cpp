/*
 * Turns each cabinet's WAV file into one normalised base response at 48 kHz, colours it with three
 * filters for every combination of microphone model, distance and position, and resamples the
 * results to the requested rate. buildMicGridSet does this for the five cabinets and gives up with
 * an empty pointer as soon as one file fails. getMicGridSet puts a one-entry cache in front of it,
 * guarded by a mutex, so callers with the same rate and sources share one set.
 */
#include "engine/cabinet/MicGridSet.h"

#include "engine/cabinet/SincResampler.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace hsAudio
{
namespace
{
constexpr double gridRate = 48000.0;
constexpr int gridLength = 2048; // response length at gridRate
constexpr int fadeLength = 64;   // linear fade-out at the end of every response
// The square root of a base response's summed squares, so its energy comes to 0.28 squared,
// 0.0784.
constexpr float targetRms = 0.28f;

// Voicing of the eleven microphone models, dB.
constexpr float lowShelfDb[MicGridCabinet::numMicModels] = { 0.0f, -0.7f, 1.5f, 1.0f, -1.2f, 2.5f, 0.4f, 1.2f, 3.8f, 3.3f, 2.2f };
constexpr float presenceDb[MicGridCabinet::numMicModels] = { 0.0f, -1.5f, -1.0f, -1.8f, -1.2f, -3.0f, -3.5f, -2.5f, -2.8f, -1.5f, -0.5f };

float gainFactor (double db) { return (float) std::pow (10.0, db / 20.0); }

// The first 150 ms of the first channel at 48 kHz, cut or padded to gridLength and
// normalised to a fixed energy. False when the data is not a readable audio file.
bool readBaseResponse (juce::AudioFormatManager& formats, const EmbeddedData& source, std::vector<float>& out)
{
    if (source.data == nullptr || source.size <= 0)
        return false;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
        std::make_unique<juce::MemoryInputStream> (source.data, (size_t) source.size, false)));
    if (reader == nullptr || ! (reader->sampleRate > 0.0) || reader->numChannels < 1)
        return false;

    // At 44.1 kHz this reads up to 6615 samples, or 7200 at 48 kHz; the copy into gridLength then
    // keeps the first 2048 after resampling.
    const auto wanted = (juce::int64) (0.15 * reader->sampleRate);
    const int n = (int) std::clamp<juce::int64> (std::min (wanted, reader->lengthInSamples), 0, 1 << 24);
    juce::AudioBuffer<float> fileSamples (1, std::max (n, 1));
    fileSamples.clear();
    if (n > 0)
        reader->read (&fileSamples, 0, n, 0, true, false);

    const auto at48k = resampleImpulse (fileSamples.getReadPointer (0), n, reader->sampleRate, gridRate);
    out.assign ((size_t) gridLength, 0.0f);
    std::copy_n (at48k.begin(), std::min ((int) at48k.size(), gridLength), out.begin());

    double energy = 0.0;
    for (auto x : out)
        energy += (double) x * x;
    const float scale = energy > 0.0 ? (float) (targetRms / std::sqrt (energy)) : 1.0f;
    for (auto& x : out)
        x *= scale;
    return true;
}

// Colours the base response for one model, distance and position: low shelf 220 Hz,
// presence peak 3.2 kHz and high shelf 6.2 kHz, then the tail fade.
void voiceResponse (const std::vector<float>& base, int model, int distance, int position, float* out)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // Fresh filters start with cleared state, so no response leaks into the next. Model 1 at
    // distance 2 gets -0.7 - 2.6 = -3.3 dB of low shelf; each distance step takes off another 1.3
    // dB.
    juce::dsp::IIR::Filter<float> low (Coefficients::makeLowShelf (gridRate, 220.0f, 0.707f,
                                                                   gainFactor (lowShelfDb[model] - 1.3 * distance)));
    juce::dsp::IIR::Filter<float> presence (Coefficients::makePeakFilter (gridRate, 3200.0f, 0.65f,
                                                                          gainFactor (presenceDb[model] - 0.9 * position + 0.5 * distance)));
    juce::dsp::IIR::Filter<float> high (Coefficients::makeHighShelf (gridRate, 6200.0f, 0.707f, gainFactor (-0.5 * position)));

    for (int i = 0; i < gridLength; ++i)
        out[i] = high.processSample (presence.processSample (low.processSample (base[(size_t) i])));
    // The factor falls from 64/64 to 1/64, so the response ends close to zero without a step.
    for (int i = gridLength - fadeLength; i < gridLength; ++i)
        out[i] *= (float) (gridLength - i) / (float) fadeLength;
}
} // namespace

int micGridIrLength (double sampleRate)
{
    // 44.1 kHz gives 1881.6, rounded to 1882 samples, and 96 kHz gives 4096.
    return (int) std::min (std::lround (sampleRate * gridLength / gridRate), (long) SincResampler::maxOutputLength);
}

std::shared_ptr<const MicGridSet> buildMicGridSet (double sampleRate, const CabinetImpulseSources& sources)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0)
        return {};

    auto set = std::make_shared<MicGridSet>();
    set->sampleRate = sampleRate;
    set->sources = sources;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const int irLength = micGridIrLength (sampleRate);
    // Rates below about 11.7 Hz round to a length of zero and cannot hold a response.
    if (irLength < 1)
        return {};
    const SincResampler toSetRate (gridLength, gridRate, sampleRate, irLength);

    std::vector<float> base, voiced ((size_t) gridLength);
    for (int k = 0; k < numCabinets; ++k)
    {
        if (! readBaseResponse (formats, sources[(size_t) k], base))
            return {};

        MicGridCabinet cabinet;
        cabinet.name = "Vevudurur original cabinet " + juce::String (k + 1);
        cabinet.speakerCount = 1;
        cabinet.irLength = irLength;
        cabinet.micAvailable.fill (true);
        cabinet.irs.assign ((size_t) MicGridCabinet::responsesPerSpeaker * (size_t) irLength, 0.0f);

        for (int m = 0; m < MicGridCabinet::numMicModels; ++m)
            for (int d = 0; d < MicGridCabinet::numDistances; ++d)
                for (int p = 0; p < MicGridCabinet::numPositions; ++p)
                {
                    // Voicing runs at 48 kHz before resampling, so the same filter settings serve
                    // every set rate.
                    voiceResponse (base, m, d, p, voiced.data());
                    toSetRate.apply (voiced.data(), cabinet.irs.data() + (size_t) MicGridCabinet::responseIndex (m, d, p) * (size_t) irLength);
                }

        set->cabinets.push_back (std::move (cabinet));
    }
    return set;
}

std::shared_ptr<const MicGridSet> getMicGridSet (double sampleRate, const CabinetImpulseSources& sources)
{
    static std::mutex cacheLock;
    // A weak pointer lets the set go with its last holder. There is a single slot: building for
    // another rate replaces the entry, while holders of the earlier set keep theirs.
    static std::weak_ptr<const MicGridSet> cache;

    // Held through the build, so a second caller with the same request waits and then finds the
    // finished set instead of building its own.
    const std::lock_guard<std::mutex> lock (cacheLock);
    const auto sameSources = [&sources] (const MicGridSet& set)
    {
        // Pointers and sizes are compared, not the bytes behind them; equal data at another
        // address counts as a different source.
        for (int k = 0; k < numCabinets; ++k)
            if (set.sources[(size_t) k].data != sources[(size_t) k].data || set.sources[(size_t) k].size != sources[(size_t) k].size)
                return false;
        return true;
    };

    if (auto cached = cache.lock(); cached != nullptr && cached->sampleRate == sampleRate && sameSources (*cached))
        return cached;

    auto built = buildMicGridSet (sampleRate, sources);
    if (built != nullptr)
        cache = built;
    return built;
}
} // namespace hsAudio
