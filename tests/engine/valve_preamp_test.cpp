/*
 * Checks the valve preamp against a second amp wired up here from the same building blocks, sample
 * by sample for five amp types, and then checks silence, odd settings and allocations. The
 * reference shares the stage, tone stack and biquad code with the engine, so the comparison covers
 * how the parts are chosen, ordered and scaled, not the parts themselves. Both amps carry state
 * from sample to sample and therefore have to receive identical input and knob values from the
 * first sample on.
 */
#include "engine/amp/ValvePreampBank.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 192000.0; // four times 48 kHz
constexpr double pi = 3.14159265358979323846;

// One row of arguments for ValveStage::prepare, in the order it takes them after the sample rate.
struct SlotCircuit
{
    double ra, rk;
    bool bypassed;
    double highPassHz, lowPassHz;
};

const SlotCircuit slotCircuits[6] = {
    { 220e3, 1820.0, true, 12.0, 14000.0 }, { 100e3, 1820.0, true, 22.0, 10000.0 },
    { 100e3, 39e3, false, 70.0, 7500.0 },   { 220e3, 1820.0, true, 35.0, 10000.0 },
    { 220e3, 2200.0, false, 22.0, 9000.0 }, { 100e3, 2200.0, false, 22.0, 12000.0 },
};

// Which stage slots each amp type runs, in order.
const std::vector<int> slotsOfType[5] = { { 0, 1 }, { 0, 1, 3 }, { 0, 1, 2, 3, 4, 5 }, { 0, 1, 2, 3 }, { 0, 1, 3, 4, 5 } };

// Knob positions from 0 to 1; for presence and resonance 0.5 is the neutral middle.
struct Tone
{
    float bass, middle, treble, presence, resonance;
};

// The amp assembled by hand from its documented parts: the listed stages with their
// coupling gains, tone stack, mid voicing, sagging push-pull pair and output filters.
class HandBuiltAmp
{
public:
    HandBuiltAmp (const std::vector<ValveStage>& preparedSlots, int type, Tone t) : ampType (type)
    {
        // Copies the prepared stages, so each reference amp starts with fresh state and leaves the
        // shared slots untouched.
        for (int slot : slotsOfType[type])
            chain.push_back (preparedSlots[(size_t) slot]);
        toneStack.prepare (rate);
        toneStack.design (t.bass, t.middle, t.treble);
        makePeakBiquad (mid, rate, 750.0, 1.15, type == 3 ? 5.5 : 0.0);
        // Maps the knob to -5 to 5 around its middle: 0.7 gives 2 here, and a resonance of 0.2
        // gives -3 below.
        makePeakBiquad (presence, rate, 3000.0, 0.65, (t.presence - 0.5) * 10.0);
        makePeakBiquad (resonance, rate, 100.0, 0.7, (t.resonance - 0.5) * 10.0);
        makeHighPassBiquad (outHighPass, rate, 20.0, 0.707);
        // Per-sample factor for a 90 ms time constant: after 0.09 * 192000 = 17280 samples the sag
        // has fallen to 1/e.
        sagDecay = (float) std::exp (-1.0 / (0.09 * rate));
    }

    float process (float x, float drive, float master)
    {
        // Indexed by position in the chain, not by slot number: type 1 runs slot 3 third, so that
        // stage gets 0.22. At drive 0.8 the second stage gets 0.6 * 0.64 + 0.014 = 0.398 for type
        // 3 and about 0.277 for the others.
        const float couplingGain[6] = { 1.0f,
                                        ampType == 3 ? 0.6f * drive * drive + 0.014f : 0.42f * drive * drive + 0.008f,
                                        0.22f, 0.12f, 0.18f, 0.18f };
        for (size_t n = 0; n < chain.size(); ++n)
            x = chain[n].processSample (x * couplingGain[n]);
        float y = toneStack.processSample (x) / 12.0f;
        y = mid.process (y);
        // A peak follower that rises at once and decays slowly. It is updated before h, so a loud
        // sample already lowers its own headroom: a sag of 1 gives h = 1 / 1.06, about 0.94.
        sag = std::max (sagDecay * sag, std::abs (y));
        const float h = 1.0f / (1.0f + 0.06f * sag);
        const float m = (2.7f * master + 0.3f) * y;
        // The two halves are biased by equal and opposite amounts and cancel at m = 0, so silence
        // stays exactly zero. Dividing by h inside and multiplying outside lowers the ceiling,
        // 0.44 * h, as the sag grows.
        float p = (std::tanh ((m - 0.15f) / h) + std::tanh ((m + 0.15f) / h)) * 0.22f * h;
        p = resonance.process (p);
        p = presence.process (p);
        return outHighPass.process (p);
    }

private:
    int ampType;
    std::vector<ValveStage> chain;
    ToneStackModel toneStack;
    BiquadCoefficients mid, presence, resonance, outHighPass;
    float sag = 0.0f, sagDecay = 0.0f;
};

std::vector<ValveStage> prepareSlots()
{
    std::vector<ValveStage> slots (6);
    for (size_t s = 0; s < 6; ++s)
    {
        const auto& c = slotCircuits[s];
        slots[s].prepare (rate, c.ra, c.rk, c.bypassed, c.highPassHz, c.lowPassHz);
    }
    return slots;
}

// A guitar-like test signal: a decaying chord-ish tone with loud attacks that drive
// the first grid into conduction.
float testSignal (int i)
{
    const double t = i / rate;
    // The attack restarts every 50 ms, or 9600 samples, and decays from 2.5 to about 0.006 in
    // between.
    const double env = 2.5 * std::exp (-6.0 * std::fmod (t, 0.05) / 0.05);
    return (float) (env * (std::sin (2.0 * pi * 110.0 * t) + 0.5 * std::sin (2.0 * pi * 330.0 * t + 1.0)));
}
} // namespace

TEST (ValvePreamp, EachAmpTypeIsItsStagesToneStackAndPowerStage)
{
    const auto slots = prepareSlots();
    const Tone tone { 0.3f, 0.6f, 0.8f, 0.7f, 0.2f };
    ValvePreampBank bank;
    bank.prepare (rate);
    bank.setToneControls (tone.bass, tone.middle, tone.treble, tone.presence, tone.resonance);

    for (int type = 0; type < 5; ++type)
    {
        SCOPED_TRACE (testing::Message() << "amp type " << type);
        auto& amp = bank[type];
        EXPECT_EQ (amp.getAmpType(), type);
        EXPECT_EQ (amp.getStageCount(), (int) slotsOfType[type].size());

        HandBuiltAmp reference (slots, type, tone);
        double errorSquares = 0.0, signalSquares = 0.0;
        for (int i = 0; i < (int) (0.2 * rate); ++i)
        {
            const float x = testSignal (i);
            const float drive = 0.8f, master = 0.7f;
            const float expected = reference.process (x, drive, master);
            const float actual = amp.processSample (x, drive, master);
            ASSERT_TRUE (std::isfinite (actual)) << "sample " << i;
            errorSquares += (actual - expected) * (double) (actual - expected);
            signalSquares += expected * (double) expected;
        }
        // The mean square must exceed 1e-4, an RMS of 0.01; otherwise the relative limit below
        // would say little.
        EXPECT_GT (signalSquares / (0.2 * rate), 1e-4); // the comparison is not of silence
        // Relative to the signal's energy, so the error has to stay 100 dB below it whatever the
        // level of the amp type.
        EXPECT_LT (errorSquares, 1e-10 * signalSquares);
    }
}

TEST (ValvePreamp, SilenceInGivesSilenceOutAndTheOutputSettlesBackToZero)
{
    ValvePreampBank bank;
    bank.prepare (rate);
    for (int type = 0; type < 5; ++type)
    {
        SCOPED_TRACE (testing::Message() << "amp type " << type);
        auto& amp = bank[type];
        // Exact equality holds only while no signal has passed; after the burst below, the filters
        // and the sag still have to decay.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (amp.processSample (0.0f, 1.0f, 1.0f), 0.0f);
        for (int i = 0; i < (int) (0.05 * rate); ++i)
            amp.processSample (testSignal (i), 1.0f, 1.0f);
        float last = 0.0f;
        // 1.5 s is more than 16 of the 90 ms sag time constants. Only the final sample is judged,
        // as the tail itself may be non-zero.
        for (int i = 0; i < (int) (1.5 * rate); ++i)
            last = amp.processSample (0.0f, 1.0f, 1.0f);
        EXPECT_LT (std::abs (last), 1e-4f);
    }
}

TEST (ValvePreamp, OutOfRangeAmpTypeAndKnobsStayUsable)
{
    ValvePreamp amp;
    amp.prepare (rate, 9);
    // Type 9 is expected to be limited to the last valid type, 4.
    EXPECT_EQ (amp.getAmpType(), 4);
    amp.setToneControls (std::nanf (""), -3.0f, 7.0f, std::nanf (""), 2.0f);
    for (int i = 0; i < (int) (0.05 * rate); ++i)
        ASSERT_TRUE (std::isfinite (amp.processSample (testSignal (i), 0.7f, 0.7f))) << "sample " << i;
}

TEST (ValvePreamp, AudioPathAllocatesNothing)
{
    ValvePreampBank bank;
    bank.prepare (rate);
    // Preparation stays outside the counted section, since only processing and knob changes have
    // to be free of allocations.
    const long allocations = allocationCounter::countDuring ([&] {
        for (int i = 0; i < 4096; ++i)
        {
            // Eight updates within the 4096 samples, with bass rising from 0 to 0.7, so a redesign
            // of the filters is counted too.
            if (i % 512 == 0)
                bank.setToneControls (0.1f * (float) (i / 512), 0.5f, 0.3f, 0.6f, 0.4f);
            for (int type = 0; type < 5; ++type)
                bank[type].processSample (testSignal (i), 0.6f, 0.5f);
        }
    });
    EXPECT_EQ (allocations, 0);
}
