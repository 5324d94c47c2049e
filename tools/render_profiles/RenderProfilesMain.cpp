// Renders every tone reference profile through the complete rig: each distinct profile of the
// tone table gets a fresh processor with the tone selected as a player selects it (acoustic and
// clean parts through a clean rig that suits them, ToneRig.h), so that a re-run does not depend
// on the tone a new processor starts on. It plays a synthetic guitar performance of the song's
// own guitar and playing (ReferencePerformance.h) and is analysed like a learned performance. A
// mix colour seeded from the song (its equaliser and bus) and from the part keeps the
// references from being plain renders. The spectra go to tools/content/rendered_spectra.json, which
// make_content.py turns into the profile documents. Run by hand after changing the rig's
// sound or the tone rows, from the repository root:
//   cmake --build build --target vev_render_profiles
//   build/tools/render_profiles/vev_render_profiles tools/content/rendered_spectra.json
//   python3 tools/content/make_content.py
// An optional second argument sets the number of render threads (default and maximum 8). With
// --default-guitar as the third, every tone plays one plain guitar (the default style) and gets
// no mix colour: what a player's capture of that guitar would look like, to compare with.

#include "engine/analysis/ProfileAnalyser.h"
#include "library/AtomicTextFile.h"
#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"
#include "tools/tone_render/ReferencePerformance.h"
#include "tools/tone_render/ToneJobs.h"
#include "tools/tone_render/ToneRig.h"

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
    PerformanceStyle style;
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

// FNV-1a, so a colouring depends on its names alone.
std::uint64_t textHash (const juce::String& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
        h = (h ^ (std::uint8_t) *c) * 1099511628211ull;
    return h;
}

struct Unit
{
    std::uint64_t h;
    double operator()() noexcept
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return (double) (h >> 11) * (1.0 / 9007199254740992.0);
    }
    double signedUpTo (double limit) noexcept { return limit * (2.0 * (*this)() - 1.0); }
};

// The mix the part sits in. Per song: three broad equaliser bells of up to +-3 dB, a low shelf
// and a tilt of up to +-2 dB, and the bus's soft top of 0 to -3 dB at 12 kHz, with a left/right
// lean of up to +-0.6 dB; per part, a tilt and a bump of up to +-0.75 dB on top.
void colour (ProfileCurve& curve, const juce::String& song, const juce::String& id)
{
    Unit songUnit { textHash ("mix:" + song) };
    Unit partUnit { textHash (id) };
    struct Bell { double centre, width, gain; };
    Bell bells[4];
    for (int k = 0; k < 3; ++k)
        bells[k] = { 10.0 + 110.0 * songUnit(), 6.0 + 14.0 * songUnit(), songUnit.signedUpTo (3.0) };
    const double shelf = songUnit.signedUpTo (2.0);
    const double tilt = songUnit.signedUpTo (2.0) + partUnit.signedUpTo (0.75);
    const double top = -3.0 * songUnit();
    const double lean = songUnit.signedUpTo (0.6);
    bells[3] = { 20.0 + 90.0 * partUnit(), 8.0 + 10.0 * partUnit(), partUnit.signedUpTo (0.75) };

    for (int i = 0; i < profileBandCount; ++i)
    {
        const double x = 2.0 * i / (profileBandCount - 1) - 1.0;
        double db = tilt * x + shelf / (1.0 + std::exp ((i - 18.0) / 4.0)) + top * std::max (0.0, (i - 100.0) / 27.0);
        for (const auto& b : bells)
            db += b.gain * std::exp (-0.5 * std::pow ((i - b.centre) / b.width, 2.0));
        for (int r = 0; r < ProfileCurve::rowCount; ++r)
            curve.row (r)[(size_t) i] += (float) (db + (r == 1 ? lean : r == 2 ? -lean : 0.0) * x);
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
        std::cerr << "usage: vev_render_profiles <spectra.json> [threads [--default-guitar]]\n";
        return 2;
    }
    const juce::File outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const int threads = juce::jlimit (1, maxThreads, argc > 2 ? std::atoi (argv[2]) : maxThreads);
    const bool defaultGuitar = argc > 3 && juce::String (argv[3]) == "--default-guitar";

    juce::ScopedJuceInitialiser_GUI gui;

    std::vector<Job> jobs;
    std::set<const char*> seen;
    for (int tone = 0; tone < toneCount; ++tone)
    {
        if (! seen.insert (toneTable[tone].profileJson).second)
            continue;
        Job job;
        job.tone = tone;
        job.id = toneResourceId (tone);
        if (! defaultGuitar)
            job.style = referenceStyle (job.id, juce::String::fromUTF8 (toneRecord (tone).name),
                                        toneRecord (tone).builtInTranspose);
        jobs.push_back (std::move (job));
    }

    const auto started = juce::Time::getMillisecondCounterHiRes();
    std::vector<int> tones;
    for (const auto& job : jobs)
        tones.push_back (job.tone);
    runToneJobs (tones, threads, renderSampleRate, renderBlockSize, applyToneRig,
                 [&] (size_t k, HarmosineProcessor& processor)
                 {
                     jobs[k].curve = render (processor, makeReferencePerformance (renderSampleRate, jobs[k].style),
                                             jobs[k].id);
                 },
                 [&] (size_t completed)
                 {
                     if (completed % 10 == 0 || completed == jobs.size())
                         std::cerr << "render_profiles: " << completed << " / " << jobs.size() << "\n";
                 });

    juce::String text ("{\n\"version\": 1,\n");
    text << "\"about\": \"Tone reference spectra: synthetic performances, each in its song's own guitar and "
            "playing, rendered through the complete rig by tools/render_profiles and given the song's mix colour; "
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
        if (! defaultGuitar)
            colour (job.curve, juce::String::fromUTF8 (toneRecord (job.tone).song), job.id);
        text << (k > 0 ? ",\n" : "\n") << "\"" << job.id << "\": [" << rowText (job.curve.linked) << ","
             << rowText (job.curve.left) << "," << rowText (job.curve.right) << "]";
    }
    // The analysis frames each reference kept, for the documents' own account of themselves.
    text << "\n},\n\"frames\": {";
    for (size_t k = 0; k < jobs.size(); ++k)
        text << (k > 0 ? ", " : "") << "\"" << jobs[k].id << "\": " << jobs[k].curve.framesUsed;
    text << "}\n}\n";
    if (failed)
        return 1;
    if (! replaceFileWithTextAtomically (outputFile, text, "\n"))
    {
        std::cerr << "render_profiles: cannot write " << outputFile.getFullPathName() << "\n";
        return 1;
    }
    std::cerr << "render_profiles: " << jobs.size() << " profiles in "
              << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s\n";
    return 0;
}
