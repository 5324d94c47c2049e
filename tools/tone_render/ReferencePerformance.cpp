#include "tools/tone_render/ReferencePerformance.h"

#include "engine/filters/Biquad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Integer noise, so the excitation is the same whatever the standard library.
struct NoiseSource
{
    std::uint32_t state = 0x2545f491u;

    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// Seeded choices (splitmix64), the same on every platform.
struct Choices
{
    std::uint64_t state;

    double unit() noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return (double) ((z ^ (z >> 31)) >> 11) * (1.0 / 9007199254740992.0);
    }

    double range (double lo, double hi) noexcept { return lo + (hi - lo) * unit(); }
    int integer (int lo, int hi) noexcept { return std::min (hi, lo + (int) (unit() * (hi - lo + 1))); }
};

// FNV-1a of a text, so a style depends on its names alone.
std::uint64_t textHash (const juce::String& text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
        h = (h ^ (std::uint8_t) *c) * 1099511628211ull;
    return h;
}

struct Pluck
{
    double startSeconds, lengthSeconds;
    int note;
    float level;
    bool muted;
    double bendSemitones; // reached a third of the way into the note, held, with a little vibrato
};

double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// One plucked string (Karplus-Strong): a noise burst, combed at the pick position, circulates
// through a delay of one period with a two-tap loss filter; heard at the pickup's place on the
// string (a second comb) and released by a short fade. A palm mute damps it within a beat.
void addPluck (std::vector<float>& out, double sampleRate, const PerformanceStyle& style, const Pluck& p,
               NoiseSource& noise)
{
    const double baseHz = midiHz (p.note);
    const float brightness = p.muted ? 0.5f : style.brightness;
    double decaySeconds = juce::jmap (std::log2 (baseHz / 82.4), 0.0, 3.0, 3.2, 1.2) * style.decayScale;
    if (p.muted)
        decaySeconds = 0.12;
    const auto loss = (float) std::pow (10.0, -3.0 / (decaySeconds * baseHz));

    const double basePeriod = sampleRate / baseHz;
    const int burstLength = (int) std::ceil (basePeriod);
    const int pickOffset = std::max (1, (int) (basePeriod * style.pickPosition));
    const int pickupOffset = std::max (1, (int) (basePeriod * style.pickupPosition));
    const float smoothing = p.muted ? 0.5f * style.pickSmoothing : style.pickSmoothing;
    std::vector<float> burst ((size_t) burstLength);
    float smooth = 0.0f;
    for (auto& b : burst)
    {
        smooth += smoothing * (noise.next() - smooth);
        b = smooth;
    }

    // Long enough for the lowest pitch the note passes through.
    std::vector<float> line ((size_t) basePeriod + 4, 0.0f);
    const auto size = line.size();
    const auto start = (std::size_t) (p.startSeconds * sampleRate);
    const auto length = (std::size_t) (p.lengthSeconds * sampleRate);
    const auto releaseLength = (std::size_t) ((p.muted ? 0.02 : 0.08) * sampleRate);
    const double bendTime = std::max (1.0, 0.33 * (double) length);
    std::size_t write = 0;
    float previous = 0.0f;
    for (std::size_t n = 0; n < length + releaseLength && start + n < out.size(); ++n)
    {
        double semitones = 0.0;
        if (p.bendSemitones != 0.0)
            semitones = p.bendSemitones * std::min (1.0, (double) n / bendTime)
                        + (n > (size_t) bendTime ? 0.15 * std::sin (2.0 * juce::MathConstants<double>::pi * 5.5 * (double) n / sampleRate) : 0.0);
        // The loss filter delays by (1 - brightness) samples; the line makes up the rest.
        const double delay = sampleRate / (baseHz * std::pow (2.0, semitones / 12.0)) - (1.0 - brightness);
        const auto whole = (std::size_t) delay;
        const auto frac = (float) (delay - (double) whole);
        const float a = line[(write + size - whole) % size];
        const float b = line[(write + size - whole - 1) % size];
        const float delayed = a + frac * (b - a);
        float excitation = 0.0f;
        if (n < (size_t) burstLength)
            excitation = burst[n] - (n >= (size_t) pickOffset ? burst[n - (size_t) pickOffset] : 0.0f);
        const float y = excitation + loss * (brightness * delayed + (1.0f - brightness) * previous);
        previous = delayed;
        line[write] = y;
        const float heard = y - line[(write + size - (size_t) pickupOffset) % size];
        write = (write + 1) % size;
        const float release = n < length ? 1.0f : 1.0f - (float) (n - length) / (float) releaseLength;
        out[start + n] += p.level * release * heard;
    }
}

// Chord shapes as played in open position on a guitar in E, lowest string first.
const std::vector<std::vector<int>> openChords = {
    { 40, 47, 52, 56, 59, 64 }, { 45, 52, 57, 61, 64 }, { 50, 57, 62, 66 }, { 43, 47, 50, 55, 59, 67 },
    { 40, 47, 52, 55, 59, 64 }, { 45, 52, 57, 60, 64 }, { 48, 52, 55, 60, 64 }, { 47, 54, 59, 62, 66 },
};
const int pentatonic[] = { 0, 3, 5, 7, 10 };

void strum (std::vector<Pluck>& plucks, Choices& choices, double start, double length, const std::vector<int>& notes,
            int shift, float level, bool down, double spread)
{
    for (size_t k = 0; k < notes.size(); ++k)
    {
        const auto note = down ? notes[k] : notes[notes.size() - 1 - k];
        const double at = start + spread * (double) k;
        plucks.push_back ({ at, std::max (0.05, length - spread * (double) k), note + shift,
                            level * (float) choices.range (0.8, 1.0), false, 0.0 });
    }
}

bool has (const juce::String& name, std::initializer_list<const char*> words)
{
    for (auto* w : words)
        if (name.containsIgnoreCase (w))
            return true;
    return false;
}
} // namespace

PerformanceStyle referenceStyle (const juce::String& resourceId, const juce::String& partName, int transpose)
{
    // The guitar belongs to the song (the id's song word), the playing to the part.
    const auto songWord = resourceId.upToLastOccurrenceOf ("_", false, false);
    Choices guitar { textHash ("guitar:" + songWord) };
    Choices part { textHash ("part:" + resourceId) };
    PerformanceStyle s;
    s.seed = textHash ("phrase:" + resourceId);
    s.transpose = transpose;
    s.keyOffset = guitar.integer (0, 5);

    const bool humbucker = guitar.unit() < 0.55;
    s.pickupHz = humbucker ? guitar.range (2000.0, 3200.0) : guitar.range (3500.0, 5500.0);
    s.pickupQ = humbucker ? guitar.range (0.9, 1.8) : guitar.range (1.5, 3.0);
    s.decayScale = guitar.range (0.6, 1.4);
    s.brightness = (float) guitar.range (0.5, 0.68);

    s.acoustic = has (partName, { "acoustic" });
    const bool clean = has (partName, { "clean", "arpegg", "intro", "interlude", "ambient" });
    const bool lead = has (partName, { "solo", "lead", "melody", "fill", "hook", "octave" });
    const bool riff = has (partName, { "riff", "breakdown", "chug", "heavy", "gallop", "double kick", "doublekick" });

    // Players pick the neck pickup for clean and lead parts more often, the bridge for riffs.
    const double neckChance = clean ? 0.6 : lead ? 0.45 : riff ? 0.1 : 0.3;
    s.pickupPosition = part.unit() < neckChance ? part.range (0.22, 0.3) : part.range (0.07, 0.12);
    s.pickPosition = part.range (0.09, 0.2);
    s.pickSmoothing = (float) (clean || s.acoustic ? part.range (0.25, 0.5) : riff ? part.range (0.6, 0.9) : part.range (0.4, 0.75));
    s.peakLevel = (float) (clean ? part.range (0.2, 0.35) : riff ? part.range (0.4, 0.6) : part.range (0.28, 0.5));

    s.singleShare = (float) (lead ? part.range (3.0, 5.0) : part.range (0.3, 1.5));
    s.chordShare = (float) (s.acoustic ? part.range (4.0, 6.0) : clean ? part.range (2.0, 4.0) : part.range (0.5, 2.0));
    s.muteShare = (float) (riff ? part.range (3.0, 5.0) : clean || s.acoustic ? part.range (0.0, 0.2) : part.range (0.3, 1.5));
    s.leadLow = lead ? part.integer (60, 69) : part.integer (50, 60);
    return s;
}

juce::AudioBuffer<float> makeReferencePerformance (double sampleRate, const PerformanceStyle& style)
{
    Choices choices { style.seed };
    std::vector<Pluck> plucks;
    const int shift = style.keyOffset + style.transpose;
    const double end = 15.6;
    const double total = style.singleShare + style.chordShare + style.muteShare;
    double t = 0.2;
    int leadNote = style.leadLow;
    while (t < end)
    {
        const double pick = choices.unit() * total;
        if (pick < style.singleShare)
        {
            // A line of two to five notes on the song's pentatonic, some bent up.
            const int count = choices.integer (2, 5);
            for (int k = 0; k < count && t < end; ++k)
            {
                leadNote = juce::jlimit (style.leadLow, style.leadLow + 17, leadNote + choices.integer (-4, 4));
                const int degree = pentatonic[(leadNote - style.leadLow) % 5];
                const int octave = (leadNote - style.leadLow) / 5 * 12;
                const double length = choices.range (0.18, 0.7);
                const double bend = choices.unit() < 0.25 ? (choices.unit() < 0.6 ? 2.0 : 1.0) : 0.0;
                plucks.push_back ({ t, length, std::min (88, style.leadLow + octave + degree) + shift,
                                    (float) choices.range (0.75, 1.0), false, bend });
                t += length;
            }
        }
        else if (pick < style.singleShare + style.chordShare)
        {
            const auto& chord = openChords[(size_t) choices.integer (0, (int) openChords.size() - 1)];
            if (! style.acoustic && choices.unit() < 0.45)
            {
                // Arpeggiated: the chord's notes one at a time, left to ring.
                const double step = choices.range (0.16, 0.3);
                for (size_t k = 0; k < chord.size() && t < end; ++k, t += step)
                    plucks.push_back ({ t, step * (double) (chord.size() - k) + 0.3, chord[k] + shift,
                                        (float) choices.range (0.6, 0.9), false, 0.0 });
            }
            else
            {
                const int strums = choices.integer (1, style.acoustic ? 4 : 2);
                for (int k = 0; k < strums && t < end; ++k)
                {
                    const double length = choices.range (0.4, 1.4);
                    strum (plucks, choices, t, length, chord, shift, 0.8f, k % 2 == 0, choices.range (0.008, 0.018));
                    t += length;
                }
            }
        }
        else
        {
            // Palm-muted chugs on a power chord, sometimes opened up at the end.
            const int root = choices.integer (40, 47);
            const int hits = choices.integer (4, 8);
            const double step = choices.range (0.12, 0.24);
            for (int k = 0; k < hits && t < end; ++k, t += step)
                for (int interval : { 0, 7, 12 })
                    plucks.push_back ({ t + 0.004 * interval / 7.0, step * 0.9, root + interval + shift,
                                        (float) choices.range (0.8, 1.0), true, 0.0 });
            if (choices.unit() < 0.5 && t < end)
            {
                strum (plucks, choices, t, 0.8, { root, root + 7, root + 12 }, shift, 0.9f, true, 0.006);
                t += 0.8;
            }
        }
        t += choices.range (0.0, 0.15);
    }

    const auto length = (std::size_t) (17.5 * sampleRate);
    std::vector<float> mono (length, 0.0f);
    NoiseSource noise;
    for (const auto& p : plucks)
        addPluck (mono, sampleRate, style, p, noise);

    // The pickup: a magnetic one is a resonant low-pass with its cable; a flat-top's piezo is
    // bright, with the body's air and top resonances and the dip between them.
    std::vector<BiquadCoefficients> pickup (3);
    if (style.acoustic)
    {
        makePeakBiquad (pickup[0], sampleRate, 105.0, 2.0, 6.0);
        makePeakBiquad (pickup[1], sampleRate, 220.0, 1.5, 4.0);
        makePeakBiquad (pickup[2], sampleRate, 420.0, 1.2, -5.0);
    }
    else
    {
        makeLowPassBiquad (pickup[0], sampleRate, style.pickupHz, style.pickupQ);
        makeLowPassBiquad (pickup[1], sampleRate, std::min (0.45 * sampleRate, 2.8 * style.pickupHz), 0.707);
        makeHighPassBiquad (pickup[2], sampleRate, 40.0, 0.707);
    }
    float peak = 0.0f;
    for (auto& s : mono)
    {
        for (auto& section : pickup)
            s = section.process (s);
        peak = std::max (peak, std::abs (s));
    }
    const float gain = peak > 0.0f ? style.peakLevel / peak : 0.0f;

    juce::AudioBuffer<float> buffer (2, (int) length);
    for (int channel = 0; channel < 2; ++channel)
    {
        auto* dest = buffer.getWritePointer (channel);
        for (std::size_t i = 0; i < length; ++i)
            dest[i] = gain * mono[i];
    }
    return buffer;
}
