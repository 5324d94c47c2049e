#include "PluckedGuitar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pluckedGuitar
{
namespace
{
struct Note
{
    double startSeconds;
    double frequencyHz;
    double lengthSeconds;
};

// Open strings E2 A2 D3 G3 B3 E4 one after the other, then E major (E2 B2 E3 G#3 B3 E4)
// strummed downwards with 12 ms between strings.
std::vector<Note> phrase()
{
    std::vector<Note> notes;
    const double openStrings[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ 0.5 * i, openStrings[i], 0.5 });
    const double chord[] = { 82.41, 123.47, 164.81, 207.65, 246.94, 329.63 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ 3.0 + 0.012 * i, chord[i], 1.5 - 0.012 * i });
    return notes;
}

// One plucked string: a pick-filtered noise burst circulating in a delay line whose
// two-point average loses the highs first, as a real string does.
void addPluck (std::vector<double>& out, double sampleRate, const Note& note, std::uint32_t seed)
{
    // The two-point average adds half a sample of delay.
    const int period = std::max (2, (int) std::lround (sampleRate / note.frequencyHz - 0.5));
    std::vector<double> loop ((std::size_t) period);

    std::uint32_t state = seed;
    double smoothed = 0.0;
    for (auto& sample : loop)
    {
        state = state * 1664525u + 1013904223u;
        const double white = (double) (state >> 8) / 8388608.0 - 1.0;
        smoothed += 0.5 * (white - smoothed); // a pick, not a razor blade
        sample = smoothed;
    }
    // Picking a fifth of the way from the bridge notches every fifth harmonic.
    const int pickOffset = std::max (1, period / 5);
    std::vector<double> picked (loop);
    for (int i = 0; i < period; ++i)
        picked[(std::size_t) i] -= loop[(std::size_t) ((i + period - pickOffset) % period)];

    // Loss per period so that every fundamental decays by 40 dB in three seconds; the average
    // takes the upper harmonics down faster.
    const double loss = std::pow (10.0, -2.0 / (3.0 * note.frequencyHz));
    const auto start = (std::size_t) std::lround (note.startSeconds * sampleRate);
    const auto length = (std::size_t) std::lround (note.lengthSeconds * sampleRate);
    const auto release = (std::size_t) std::lround (0.02 * sampleRate);

    std::size_t position = 0;
    double previous = picked.back();
    for (std::size_t n = 0; n < length && start + n < out.size(); ++n)
    {
        const double current = picked[position];
        const double next = loss * 0.5 * (current + previous);
        previous = current;
        picked[position] = next;
        position = (position + 1) % (std::size_t) period;

        // Fretting hand lets go: a short fade instead of a click.
        const double fade = n + release > length ? (double) (length - n) / (double) release : 1.0;
        out[start + n] += current * fade;
    }
}
} // namespace

std::vector<float> renderPhrase (double sampleRate, float peakLevel)
{
    const auto notes = phrase();
    double endSeconds = 0.0;
    for (const auto& note : notes)
        endSeconds = std::max (endSeconds, note.startSeconds + note.lengthSeconds);

    std::vector<double> mix ((std::size_t) std::ceil (endSeconds * sampleRate), 0.0);
    std::uint32_t seed = 0x2545f491u;
    for (const auto& note : notes)
        addPluck (mix, sampleRate, note, seed += 0x9e3779b9u);

    double peak = 0.0;
    for (double sample : mix)
        peak = std::max (peak, std::abs (sample));

    std::vector<float> result (mix.size());
    const double scale = peak > 0.0 ? peakLevel / peak : 0.0;
    std::transform (mix.begin(), mix.end(), result.begin(), [scale] (double s) { return (float) (s * scale); });
    return result;
}
} // namespace pluckedGuitar
