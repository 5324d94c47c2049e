// Measures every library tone's level through the rig for the level tables: each tone is
// selected as the player selects it, the plain guitar performance that render_profiles plays
// with --default-guitar goes through its amp section and is measured as a learn capture is
// (measureCaptureLevel), once without and once with the match that learning it against the
// tone's reference would design. The trims go to tools/content/tone_levels.json, which
// make_content.py turns into "ToneLevelTrims.json". Run by hand after changing the rig's sound,
// the tone rows or the reference spectra, from the repository root:
//   cmake --build build --target vev_tone_levels
//   build/tools/tone_levels/vev_tone_levels tools/content/tone_levels.json
//   python3 tools/content/make_content.py
// and, once the new table is built in, check where every tone now plays:
//   build/tools/tone_levels/vev_tone_levels --check
// An optional last argument sets the number of render threads (default and maximum 8).

#include "library/AtomicTextFile.h"
#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"
#include "tools/tone_render/ToneJobs.h"
#include "tools/tone_render/ToneLevels.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <tuple>
#include <vector>

namespace
{
constexpr int maxThreads = 8;
constexpr float toleranceDb = 1.5f;

std::vector<int> libraryTones()
{
    std::vector<int> tones;
    for (int tone = 0; tone < toneCount; ++tone)
        if (isLibraryTone (tone))
            tones.push_back (tone);
    return tones;
}

juce::String number (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.2f", (double) value);
    return juce::String (text) == "-0.00" ? juce::String ("0.00") : juce::String (text);
}

int writeTrims (const juce::File& outputFile, const std::vector<int>& tones, const std::vector<ToneLevels>& levels)
{
    juce::String text ("{\n\"version\": 1,\n");
    text << "\"about\": \"Library tone trims measured through the rig by tools/tone_levels: rawTrimDb, matchedTrimDb "
            "(with the tone's reference match) and, for a tone with an additive double, its outputSafetyDb; dB.\",\n"
            "\"tones\": {";
    bool failed = false;
    for (size_t k = 0; k < tones.size(); ++k)
    {
        const auto& l = levels[k];
        if (! std::isfinite (l.rawTrimDb) || ! std::isfinite (l.matchedTrimDb) || ! std::isfinite (l.doubleSafetyDb))
        {
            std::cerr << "tone_levels: tone " << tones[k] << " (" << toneResourceId (tones[k]) << ") cannot be measured\n";
            failed = true;
            continue;
        }
        // A trim that the peak headroom or the trim limits decided may leave the tone short of
        // the target; --check tells by how much.
        const auto family = toneLevelFamily (toneResourceId (tones[k]));
        for (const auto& [trim, headroom, what] : { std::tuple (l.rawTrimDb, l.rawHeadroomDb, "raw"),
                                                    std::tuple (l.matchedTrimDb, l.matchedHeadroomDb, "matched") })
        {
            if (trim >= headroom - 0.005f)
                std::cerr << "tone_levels: tone " << tones[k] << " (" << toneResourceId (tones[k]) << ") " << what
                          << " trim held by its peak headroom at " << number (headroom) << " dB\n";
            else if (trim <= clampTrimDb (-1.0e9f, family) || trim >= clampTrimDb (1.0e9f, family))
                std::cerr << "tone_levels: tone " << tones[k] << " (" << toneResourceId (tones[k]) << ") " << what
                          << " trim held at its limit, " << number (trim) << " dB\n";
        }
        text << (k > 0 ? ",\n" : "\n") << "\"" << tones[k] << "\": [" << number (l.rawTrimDb) << ", "
             << number (l.matchedTrimDb) << (l.additiveDouble ? ", " + number (l.doubleSafetyDb) : juce::String()) << "]";
    }
    text << "\n}\n}\n";
    if (failed)
        return 1;
    if (! replaceFileWithTextAtomically (outputFile, text, "\n"))
    {
        std::cerr << "tone_levels: cannot write " << outputFile.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}

// The tone a new processor starts with, at default settings, through the whole processor, for the performance
// scaled to rmsDb: the output's RMS over the performance.
float defaultToneOutputRmsDb (const juce::AudioBuffer<float>& performance, float rmsDb)
{
    HarmosineProcessor processor (juce::File {});
    processor.prepareToPlay (toneLevelSampleRate, toneLevelBlockSize);
    auto input = performance;
    const float rms = input.getRMSLevel (0, 0, input.getNumSamples());
    input.applyGain (juce::Decibels::decibelsToGain (rmsDb) / rms);

    juce::MidiBuffer midi;
    double sum = 0.0;
    for (int offset = 0; offset < input.getNumSamples(); offset += toneLevelBlockSize)
    {
        const int n = std::min (toneLevelBlockSize, input.getNumSamples() - offset);
        juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, offset, n);
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
                sum += (double) block.getSample (channel, i) * block.getSample (channel, i);
    }
    return (float) (10.0 * std::log10 (sum / (2.0 * input.getNumSamples())));
}

int checkLevels (const std::vector<int>& tones, const std::vector<float>& trimmed, const juce::AudioBuffer<float>& performance)
{
    const float target = levelCalibrationTable().targetDb;
    bool failed = false;
    std::vector<float> sorted;
    for (size_t k = 0; k < tones.size(); ++k)
    {
        sorted.push_back (trimmed[k]);
        if (! (std::abs (trimmed[k] - target) <= toleranceDb))
        {
            std::cerr << "tone_levels: tone " << tones[k] << " (" << toneResourceId (tones[k]) << ") plays at "
                      << number (trimmed[k]) << " dB, target " << number (target) << "\n";
            failed = true;
        }
    }
    std::sort (sorted.begin(), sorted.end());
    std::cerr << "tone_levels: " << tones.size() << " tones with their applied trims, level min " << number (sorted.front())
              << ", median " << number (sorted[sorted.size() / 2]) << ", max " << number (sorted.back()) << " dB (target "
              << number (target) << " dB)\n";
    for (const float phraseDb : { -20.0f, -29.0f })
        std::cerr << "tone_levels: the default tone at default settings plays the phrase at " << number (phraseDb)
                  << " dBFS RMS at " << number (defaultToneOutputRmsDb (performance, phraseDb)) << " dBFS RMS\n";
    return failed ? 1 : 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: vev_tone_levels <tone_levels.json> | --check [threads]\n";
        return 2;
    }
    const bool check = juce::String (argv[1]) == "--check";
    const int threads = juce::jlimit (1, maxThreads, argc > 2 ? std::atoi (argv[2]) : maxThreads);

    juce::ScopedJuceInitialiser_GUI gui;
    const auto performance = makeLevelPerformance();
    const auto tones = libraryTones();
    std::vector<ToneLevels> levels (tones.size());
    std::vector<float> trimmed (tones.size());

    const auto started = juce::Time::getMillisecondCounterHiRes();
    runToneJobs (tones, threads, toneLevelSampleRate, toneLevelBlockSize,
                 [] (HarmosineProcessor& processor, int tone) { processor.selectTone (tone); },
                 [&] (size_t k, HarmosineProcessor& processor)
                 {
                     const auto rendered = renderToneThroughRig (processor, performance);
                     if (check)
                         trimmed[k] = trimmedLevelDb (processor, rendered);
                     else
                         levels[k] = measureToneLevels (processor, rendered);
                 },
                 [&] (size_t completed)
                 {
                     if (completed % 20 == 0 || completed == tones.size())
                         std::cerr << "tone_levels: " << completed << " / " << tones.size() << "\n";
                 });
    std::cerr << "tone_levels: " << tones.size() << " tones in "
              << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s\n";

    if (check)
        return checkLevels (tones, trimmed, performance);
    return writeTrims (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), tones, levels);
}
