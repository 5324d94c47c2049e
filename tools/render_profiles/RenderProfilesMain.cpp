// Renders every tone reference profile through the complete rig: each distinct profile of the
// tone table gets a fresh processor set to the tone's rig (the row's columns, then the rig the
// document carries), plays a fixed synthetic guitar performance, and is analysed like a
// learned performance. A small colouring seeded from the resource id keeps the references
// from being plain renders. The spectra go to tools/content/rendered_spectra.json, which
// make_content.py turns into the profile documents. Run by hand after changing the rig's
// sound or the tone rows, from the repository root:
//   cmake --build build --target vev_render_profiles
//   build/tools/render_profiles/vev_render_profiles tools/content/rendered_spectra.json
//   python3 tools/content/make_content.py
// An optional second argument sets the number of render threads (default and maximum 8).

#include "engine/analysis/ProfileAnalyser.h"
#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"
#include "tools/tone_render/ReferencePerformance.h"
#include "tools/tone_render/ToneJobs.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <vector>

namespace
{
constexpr double renderSampleRate = 48000.0;
constexpr int renderBlockSize = 512;
constexpr int maxThreads = 8;

struct Job
{
    int tone = 0;
    juce::String id;
    ProfileCurve curve;
};

ProfileCurve render (HarmosineProcessor& processor, const juce::AudioBuffer<float>& performance, const juce::String& name)
{
    const int total = performance.getNumSamples();
    juce::AudioBuffer<float> output (2, total);
    juce::AudioBuffer<float> block (2, renderBlockSize);
    juce::MidiBuffer midi;
    for (int offset = 0; offset < total; offset += renderBlockSize)
    {
        const int n = std::min (renderBlockSize, total - offset);
        block.setSize (2, n, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, performance, channel, offset, n);
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, offset, block, channel, 0, n);
    }
    return analyseProfileCurve (output, renderSampleRate, total, name);
}

// FNV-1a, so the colouring of a tone depends on its id alone.
std::uint64_t idHash (const juce::String& id)
{
    std::uint64_t h = 1469598103934665603ull;
    for (auto* c = id.toRawUTF8(); *c != 0; ++c)
        h = (h ^ (std::uint8_t) *c) * 1099511628211ull;
    return h;
}

// A smooth tilt of up to +-0.75 dB across the range plus one broad bump of up to +-0.75 dB,
// the same on all three rows.
void colour (ProfileCurve& curve, const juce::String& id)
{
    auto h = idHash (id);
    auto unit = [&h]
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return (double) (h >> 11) * (1.0 / 9007199254740992.0);
    };
    const double tilt = 0.75 * (2.0 * unit() - 1.0);
    const double bump = 0.75 * (2.0 * unit() - 1.0);
    const double centre = 20.0 + 90.0 * unit();
    const double width = 8.0 + 10.0 * unit();
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
        for (int i = 0; i < profileBandCount; ++i)
        {
            const double x = (i - centre) / width;
            curve.row (r)[(size_t) i] += (float) (tilt * (2.0 * i / (profileBandCount - 1) - 1.0)
                                                  + bump * std::exp (-0.5 * x * x));
        }
    removeRowMeans (curve);
}

juce::String rowText (const ProfileCurve::Row& row)
{
    juce::String text ("[");
    for (int i = 0; i < profileBandCount; ++i)
    {
        char number[32];
        std::snprintf (number, sizeof (number), "%.2f", (double) row[(size_t) i]);
        juce::String value (number);
        if (value == "-0.00")
            value = "0.00";
        text << (i > 0 ? "," : "") << value;
    }
    return text + "]";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: vev_render_profiles <spectra.json> [threads]\n";
        return 2;
    }
    const juce::File outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const int threads = juce::jlimit (1, maxThreads, argc > 2 ? std::atoi (argv[2]) : maxThreads);

    juce::ScopedJuceInitialiser_GUI gui;
    const auto performance = makeReferencePerformance (renderSampleRate);

    std::vector<Job> jobs;
    std::set<const char*> seen;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        if (! seen.insert (toneTable[tone].profileJson).second)
            continue;
        Job job;
        job.tone = tone;
        job.id = toneResourceId (tone);
        jobs.push_back (std::move (job));
    }

    const auto started = juce::Time::getMillisecondCounterHiRes();
    std::vector<int> tones;
    for (const auto& job : jobs)
        tones.push_back (job.tone);
    runToneJobs (tones, threads, renderSampleRate, renderBlockSize,
                 [&] (size_t k, HarmosineProcessor& processor) { jobs[k].curve = render (processor, performance, jobs[k].id); },
                 [&] (size_t completed)
                 {
                     if (completed % 10 == 0 || completed == jobs.size())
                         std::cerr << "render_profiles: " << completed << " / " << jobs.size() << "\n";
                 });

    juce::String text ("{\n\"version\": 1,\n");
    text << "\"about\": \"Tone reference spectra rendered through the complete rig by tools/render_profiles; "
            "linked, left, right, 128 bands each, dB, row means removed.\",\n\"profiles\": {";
    bool failed = false;
    for (size_t k = 0; k < jobs.size(); ++k)
    {
        auto& job = jobs[k];
        if (! job.curve.valid)
        {
            std::cerr << "render_profiles: tone " << job.tone << " (" << job.id << ") gave no valid curve\n";
            failed = true;
            continue;
        }
        colour (job.curve, job.id);
        text << (k > 0 ? ",\n" : "\n") << "\"" << job.id << "\": [" << rowText (job.curve.linked) << ","
             << rowText (job.curve.left) << "," << rowText (job.curve.right) << "]";
    }
    text << "\n}\n}\n";
    if (failed)
        return 1;
    if (! outputFile.replaceWithText (text, false, false, "\n"))
    {
        std::cerr << "render_profiles: cannot write " << outputFile.getFullPathName() << "\n";
        return 1;
    }
    std::cerr << "render_profiles: " << jobs.size() << " profiles in "
              << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s\n";
    return 0;
}
