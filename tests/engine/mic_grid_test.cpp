/*
 * Checks sets of cabinet impulse responses arranged by microphone model, distance and position,
 * from building and caching to resampling and blending. getMicGridSet shares a set among its
 * holders, while buildMicGridSet is called directly with inputs made for one test. Synthetic
 * cabinets such as a unit impulse or seeded noise make the expected responses easy to calculate,
 * and one test runs on the embedded files. interpolateMicIr finally mixes neighbouring responses
 * of a cabinet into the one a microphone uses.
 */
#include "engine/cabinet/CabinetConvolver.h"
#include "engine/cabinet/MicGridSet.h"
#include "engine/cabinet/SincResampler.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace hsAudio;

namespace
{
constexpr double pi = 3.14159265358979323846;

double dbOf (double gain) { return 20.0 * std::log10 (gain); }

// |DFT| of a response at one frequency.
double magnitudeAt (const float* x, int n, double frequency, double rate)
{
    // Summed directly, so the frequency need not fall on an FFT bin. For a unit impulse just the
    // first term remains and the result is 1.
    std::complex<double> sum;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * pi * frequency * i / rate);
    return std::abs (sum);
}

// The spectrum is 1 at all frequencies, so a filter applied to it shows its own response. length
// must be at least 1, as x[0] is written.
std::vector<float> unitImpulse (int length)
{
    std::vector<float> x ((size_t) length, 0.0f);
    x[0] = 1.0f;
    return x;
}
} // namespace

TEST (MicGridSet, OneBuildPerRateAndSourcesAndOnlyWhileHeld)
{
    const testSupport::SyntheticCabinets cabinets;
    const auto a = getMicGridSet (48000.0, cabinets.sources());
    const auto b = getMicGridSet (48000.0, cabinets.sources());
    ASSERT_NE (a, nullptr);
    // Compares pointers: the second request must return the same object, not an equal copy.
    EXPECT_EQ (a, b);
    EXPECT_EQ (a->cabinets.size(), 5u);
    EXPECT_EQ (a->cabinets[2].name, "Vevudurur original cabinet 3");
    EXPECT_EQ (a->cabinets[0].irLength, 2048);
    // 11 models x 3 distances x 6 positions make 198 responses, stored one after another.
    EXPECT_EQ (a->cabinets[0].irs.size(), 198u * 2048u);

    auto other = getMicGridSet (44100.0, cabinets.sources());
    ASSERT_NE (other, nullptr);
    EXPECT_NE (other, a);
    EXPECT_EQ (other->cabinets[4].irLength, 1882); // lround (44100 * 2048 / 48000)

    // The cache holds a set only weakly: once nobody holds it, it is gone.
    const std::weak_ptr<const MicGridSet> watch = other;
    // This was the last strong reference, as watch is weak too, so the set is destroyed at once.
    other.reset();
    EXPECT_TRUE (watch.expired());
}

TEST (MicGridSet, UnreadableFileGivesEmptySetAndKeepsTheCache)
{
    const testSupport::SyntheticCabinets cabinets;
    const auto good = getMicGridSet (48000.0, cabinets.sources());
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (getMicGridSet (48000.0, testSupport::withUnreadableFirstFile (cabinets.sources())), nullptr);
    EXPECT_EQ (buildMicGridSet (48000.0, CabinetImpulseSources {}), nullptr);
    // good still holds the first set, and the failed requests in between must not have pushed it
    // out of the cache.
    EXPECT_EQ (getMicGridSet (48000.0, cabinets.sources()), good);
    // A rate of 0 yields null even though the sources are readable.
    EXPECT_EQ (getMicGridSet (0.0, cabinets.sources()), nullptr);
}

TEST (MicGridSet, IndexLayoutAndVoicingTables)
{
    // With a unit impulse as the cabinet, every response is the voicing filter itself
    // (scaled by the energy normalisation 0.28): the DC sum shows the low shelf, the
    // alternating sum (Nyquist) the high shelf, and 3.2 kHz the presence peak.
    const testSupport::SyntheticCabinets cabinets (unitImpulse (4000), 48000.0);
    const auto set = buildMicGridSet (48000.0, cabinets.sources());
    ASSERT_NE (set, nullptr);
    const auto& cab = set->cabinets[0];
    const int n = cab.irLength;

    // Gains in dB by model at the nearest distance. The checks below add -1.3 dB per distance step
    // to the shelf and +0.5 dB to the presence.
    const double lowShelf[11] = { 0, -0.7, 1.5, 1.0, -1.2, 2.5, 0.4, 1.2, 3.8, 3.3, 2.2 };
    const double presence[11] = { 0, -1.5, -1.0, -1.8, -1.2, -3.0, -3.5, -2.5, -2.8, -1.5, -0.5 };
    // About -11.1 dB; subtracting it from a measured level leaves the voicing filter's gain alone.
    const double scaleDb = dbOf (0.28);

    // The index is model x 18 + distance x 6 + position, so (10, 2, 5) gives 180 + 12 + 5 = 197. A
    // fourth argument of 1 moves on by another 198.
    EXPECT_EQ (MicGridCabinet::responseIndex (0, 0, 0), 0);
    EXPECT_EQ (MicGridCabinet::responseIndex (1, 0, 0), 18);
    EXPECT_EQ (MicGridCabinet::responseIndex (0, 1, 0), 6);
    EXPECT_EQ (MicGridCabinet::responseIndex (10, 2, 5), 197);
    EXPECT_EQ (MicGridCabinet::responseIndex (3, 1, 2, 1), 198 + 54 + 6 + 2);

    for (int m = 0; m < 11; ++m)
        for (int d = 0; d < 3; ++d)
        {
            const float* r = cab.response (MicGridCabinet::responseIndex (m, d, 0));
            double dc = 0.0;
            for (int i = 0; i < n; ++i)
                dc += r[i];
            // The plain sum of a response is its gain at 0 Hz. Model 8 at distance 2 should show
            // 3.8 - 2.6 = 1.2 dB.
            EXPECT_NEAR (dbOf (dc) - scaleDb, lowShelf[m] - 1.3 * d, 0.05) << "model " << m << " distance " << d;
            EXPECT_NEAR (dbOf (magnitudeAt (r, n, 3200.0, 48000.0)) - scaleDb, presence[m] + 0.5 * d, 0.1)
                << "model " << m << " distance " << d;
        }

    for (int p = 0; p < 6; ++p)
    {
        // Model 0 at distance 0 has no shelf or presence gain of its own, so what remains is the
        // effect of position, down to -2.5 dB at position 5.
        const float* r = cab.response (MicGridCabinet::responseIndex (0, 0, p));
        double nyquist = 0.0;
        // Alternating signs give the DFT at half the sample rate, here 24 kHz.
        for (int i = 0; i < n; ++i)
            nyquist += (i % 2 == 0 ? 1.0 : -1.0) * r[i];
        EXPECT_NEAR (dbOf (std::abs (nyquist)) - scaleDb, -0.5 * p, 0.05) << "position " << p;
    }
}

TEST (MicGridSet, BaseResponseIsTheFirst2048SamplesAtFixedEnergy)
{
    const auto noise = testSupport::decayingNoise (9600, 7);
    const testSupport::SyntheticCabinets cabinets (noise, 48000.0);
    const auto set = buildMicGridSet (48000.0, cabinets.sources());
    ASSERT_NE (set, nullptr);

    double energy = 0.0;
    // The noise is 9600 samples long, but just the first 2048 may count towards the scale;
    // including the rest would make it too small.
    for (int i = 0; i < 2048; ++i)
        energy += (double) noise[(size_t) i] * noise[(size_t) i];
    const double scale = 0.28 / std::sqrt (energy);

    // Model 0, distance 0, position 0 has flat voicing: only the tail fade is applied.
    const float* r = set->cabinets[3].response (0);
    for (int i = 0; i < 2048; ++i)
    {
        // The last 64 samples fade linearly: the factor is still 1 at 1984 and reaches 1/64 at
        // 2047. It is applied after scaling, so it does not enter the energy above.
        const double fade = i < 1984 ? 1.0 : (2048 - i) / 64.0;
        ASSERT_NEAR (r[i], noise[(size_t) i] * scale * fade, 1.0e-6) << i;
    }
}

TEST (SincResampler, BandLimitedPulseLandsOnTheNewGrid)
{
    // A Gaussian pulse well inside both bands: after resampling, sample i sits at
    // input time i * r and carries the factor r, so the response's sum is preserved.
    struct Case
    {
        double from, to;
    };
    for (const auto c : { Case { 44100.0, 48000.0 }, Case { 48000.0, 44100.0 }, Case { 48000.0, 96000.0 } })
    {
        const int count = 400;
        // Centred on sample 200 with a width of 12, the pulse is practically zero at both ends, so
        // cut-off edges cannot disturb the comparison.
        const auto pulse = [] (double t) { return std::exp (-0.5 * std::pow ((t - 200.0) / 12.0, 2.0)); };
        std::vector<float> in ((size_t) count);
        for (int i = 0; i < count; ++i)
            in[(size_t) i] = (float) pulse (i);

        const auto out = resampleImpulse (in.data(), count, c.from, c.to);
        ASSERT_EQ ((int) out.size(), (int) std::lround (count * c.to / c.from));
        // Input samples per output sample: 0.91875 from 44.1 to 48 kHz, where 400 samples become
        // 435.
        const double r = c.from / c.to;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], r * pulse ((double) i * r), 2.0e-3) << c.from << " -> " << c.to << " at " << i;
    }

    const std::vector<float> same { 1.0f, -2.0f, 3.0f };
    // Equal rates must return the input unchanged, without any filtering.
    EXPECT_EQ (resampleImpulse (same.data(), 3, 48000.0, 48000.0), same);
    std::vector<float> longInput (20000, 0.0f);
    // Doubling the rate would give 40000 samples; the result is held at 8192.
    EXPECT_EQ (resampleImpulse (longInput.data(), 20000, 48000.0, 96000.0).size(), 8192u);
}

TEST (MicGridInterpolation, BlendWeightsOfTheFourNeighbours)
{
    const testSupport::SyntheticCabinets cabinets;
    const auto set = getMicGridSet (48000.0, cabinets.sources());
    ASSERT_NE (set, nullptr);
    const auto& cab = set->cabinets[1];
    const int n = cab.irLength;

    struct Point
    {
        int position, distance;
        double weight;
    };
    struct Case
    {
        float position, distance;
        std::vector<Point> points;
    };
    // Position scales to 0..5 and distance to 0..2. For 0.3 and 0.8 that is 1.5 and 1.6: positions
    // 1 and 2 share equally, distances 1 and 2 get 0.4 and 0.6. The last case is held at the
    // edges, position 5 and distance 0.
    const Case cases[] = {
        { 0.5f, 0.25f, { { 2, 0, 0.25 }, { 3, 0, 0.25 }, { 2, 1, 0.25 }, { 3, 1, 0.25 } } },
        { 1.0f, 1.0f, { { 5, 2, 1.0 } } },
        { 0.0f, 0.0f, { { 0, 0, 1.0 } } },
        { 0.3f, 0.8f, { { 1, 1, 0.5 * 0.4 }, { 2, 1, 0.5 * 0.4 }, { 1, 2, 0.5 * 0.6 }, { 2, 2, 0.5 * 0.6 } } },
        { 1.7f, -3.0f, { { 5, 0, 1.0 } } },
    };

    auto mic = std::make_unique<CabinetConvolver::MicState>();
    mic->model = 6;
    for (const auto& c : cases)
    {
        // Setting current and target together leaves no ramp running, so the blend uses exactly
        // these values.
        mic->position.setCurrentAndTargetValue (c.position);
        mic->distance.setCurrentAndTargetValue (c.distance);
        mic->crossFade.setCurrentAndTargetValue (1.0f);
        mic->lastPosition = -1.0f;
        interpolateMicIr (*mic, cab, n);
        for (int i = 0; i < n; ++i)
        {
            double expected = 0.0;
            for (const auto& p : c.points)
                expected += p.weight * cab.response (MicGridCabinet::responseIndex (6, p.distance, p.position))[i];
            // current is stored back to front, so tap i is found at n - 1 - i.
            ASSERT_NEAR (mic->current[n - 1 - i], expected, 1.0e-6) << c.position << "/" << c.distance << " tap " << i;
        }
    }
}

TEST (MicGridSet, TheEmbeddedCabinetFilesBuildTheGrid)
{
    const auto set = getMicGridSet (48000.0);
    ASSERT_NE (set, nullptr);
    ASSERT_EQ (set->cabinets.size(), 5u);
    for (const auto& cab : set->cabinets)
    {
        ASSERT_EQ (cab.irLength, 2048);
        // Model 0 at the centre, close up, is the normalised file response with the tail fade.
        const float* r = cab.response (0);
        double energy = 0.0;
        for (int i = 0; i < cab.irLength; ++i)
        {
            ASSERT_TRUE (std::isfinite (r[i]));
            energy += (double) r[i] * r[i];
        }
        // The tolerance leaves room for the little energy that the tail fade removes after
        // normalising to 0.28.
        EXPECT_NEAR (std::sqrt (energy), 0.28, 0.01) << cab.name;
    }
}
