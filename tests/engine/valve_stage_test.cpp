#include "engine/amp/ValveOperatingPoint.h"
#include "engine/amp/ValveStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The triode law written out on its own: plate current of a 100-mu triode with a
// soft-plus knee, against the 300 V load line.
double referenceValveCurrent (double vg, double vp, double vk)
{
    const double vpk = std::max (vp - vk, 0.0);
    double t = (vg - vk + vpk / 100.0) / 0.15;
    t = std::min (std::max (t, -80.0), 80.0);
    return 6.5e-4 * std::pow (0.15 * std::log (1.0 + std::exp (t)), 1.5) * (1.0 - std::exp (-vpk / 25.0));
}

// Root of load-line current minus valve current, by Illinois false position
// (a different root finder from the code under test).
double referencePlateVolts (double vg, double ra, double rk, double fixedVk, bool bypassed)
{
    auto f = [&] (double vp) {
        const double ip = (300.0 - vp) / ra;
        const double vk = bypassed ? fixedVk : ip * rk;
        return ip - referenceValveCurrent (vg, vp, vk);
    };
    double a = 0.0, b = 300.0, fa = f (a), fb = f (b);
    int side = 0;
    for (int i = 0; i < 200 && std::abs (b - a) > 1e-12; ++i)
    {
        const double c = (a * fb - b * fa) / (fb - fa);
        const double fc = f (c);
        if (fc * fb > 0.0)
        {
            b = c;
            fb = fc;
            if (side == -1)
                fa *= 0.5;
            side = -1;
        }
        else if (fa * fc > 0.0)
        {
            a = c;
            fa = fc;
            if (side == 1)
                fb *= 0.5;
            side = 1;
        }
        else
            return c;
    }
    return 0.5 * (a + b);
}

struct Circuit
{
    double ra, rk;
    bool bypassed;
};

// The six stage circuits of the valve preamp.
const Circuit circuits[] = {
    { 220000.0, 1820.0, true }, { 100000.0, 1820.0, true },  { 100000.0, 39000.0, false },
    { 220000.0, 1820.0, true }, { 220000.0, 2200.0, false }, { 100000.0, 2200.0, false },
};

constexpr double rate = 192000.0;
} // namespace

TEST (ValveOperatingPoint, QuiescentPointsMatchAnIndependentSolve)
{
    for (const auto& c : circuits)
    {
        SCOPED_TRACE (testing::Message() << "Ra " << c.ra << " Rk " << c.rk);
        // Self-biased quiescent point, then the same point with the cathode held there.
        const double vq = solveValveOperatingPoint (0.0, c.ra, c.rk, 0.0, false);
        const double vqRef = referencePlateVolts (0.0, c.ra, c.rk, 0.0, false);
        EXPECT_NEAR (vq, vqRef, 1e-8);
        EXPECT_GT (vq, 60.0); // conducting: from a hot stage to the starved cold clipper (39 kOhm)
        EXPECT_LT (vq, 299.0);

        const double vk = (300.0 - vqRef) * c.rk / c.ra;
        for (double vg : { -6.0, -1.5, 0.0, 0.5 })
            EXPECT_NEAR (solveValveOperatingPoint (vg, c.ra, c.rk, vk, c.bypassed),
                         referencePlateVolts (vg, c.ra, c.rk, vk, c.bypassed), 1e-8)
                << "grid " << vg;
    }
}

TEST (ValveStage, TableIsTheFallingPlateSwingAroundTheQuiescentPoint)
{
    for (const auto& c : circuits)
    {
        SCOPED_TRACE (testing::Message() << "Ra " << c.ra << " Rk " << c.rk);
        ValveStage stage;
        stage.prepare (rate, c.ra, c.rk, c.bypassed, 20.0, 10000.0);
        const auto& table = stage.getTransferTable();

        EXPECT_EQ (table[2048], 0.0f); // 0 V on the grid is the quiescent point itself
        for (size_t i = 1; i < table.size(); ++i)
            ASSERT_LE (table[i], table[i - 1]) << "at " << i; // inverting stage

        const double vq = referencePlateVolts (0.0, c.ra, c.rk, 0.0, false);
        const double vk = (300.0 - vq) * c.rk / c.ra;
        const double vref = referencePlateVolts (0.0, c.ra, c.rk, vk, c.bypassed);
        for (int i : { 0, 1024, 1900, 2047, 2100, 2600, 4096 })
        {
            double vg = -24.0 + i * 48.0 / 4096.0;
            if (vg > vk)
                vg = vk + 0.25 * std::log (1.0 + (vg - vk)); // grid conduction
            EXPECT_NEAR (table[(size_t) i], referencePlateVolts (vg, c.ra, c.rk, vk, c.bypassed) - vref, 1e-4)
                << "entry " << i;
        }
    }
}

TEST (ValveStage, ZeroInputGivesZeroOutput)
{
    ValveStage stage;
    stage.prepare (rate, 220000.0, 1820.0, true, 12.0, 14000.0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (stage.processSample (0.0f), 0.0f);
}

TEST (ValveStage, GridBlocksAboveTwoVoltsAndRecoversIn45ms)
{
    ValveStage stage;
    stage.prepare (rate, 220000.0, 1820.0, true, 12.0, 14000.0);

    for (int i = 0; i < (int) rate / 4; ++i)
        stage.processSample (1.9f);
    EXPECT_EQ (stage.getGridBias(), 0.0f); // no grid current below 2 V

    // Held at 12 V for 0.5 s (11 time constants) the bias charges to 0.15 of the excess
    // (within the resolution of a float one-pole at 192 kHz).
    for (int i = 0; i < (int) rate / 2; ++i)
        stage.processSample (12.0f);
    const double charged = stage.getGridBias();
    EXPECT_NEAR (charged, 0.15 * (12.0 - 2.0), 2e-3);

    const int timeConstant = (int) std::lround (0.045 * rate);
    for (int i = 0; i < timeConstant; ++i)
        stage.processSample (0.0f);
    EXPECT_NEAR (stage.getGridBias() / charged, std::exp (-1.0), 1e-3);
}
