#include "engine/amp/ToneStackModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using cd = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 192000.0;
constexpr int inputNode = -1, groundNode = -2;

struct Branch
{
    int a, b;
    double ohms, farads; // one of the two is used
};

// The tone-stack netlist: slope resistor, treble, bass and middle caps, the three pots
// (treble split at its wiper, the output) and the 1 MOhm load.
std::vector<Branch> netlist (double bass, double middle, double treble)
{
    return {
        { inputNode, 0, 47e3, 0.0 },
        { inputNode, 3, 0.0, 470e-12 },
        { 0, 1, 0.0, 22e-9 },
        { 0, 2, 0.0, 22e-9 },
        { 1, 2, 1e3 + 999e3 * bass * bass, 0.0 },
        { 2, groundNode, 100.0 + 49900.0 * middle, 0.0 },
        { 3, 4, 100.0 + 249800.0 * (1.0 - treble), 0.0 },
        { 4, 1, 100.0 + 249800.0 * treble, 0.0 },
        { 4, groundNode, 1e6, 0.0 },
    };
}

// AC gain input -> node 4 at complex frequency s: nodal analysis solved by Gaussian
// elimination with back substitution.
cd referenceGain (const std::vector<Branch>& branches, cd s)
{
    constexpr int n = 5;
    cd y[n][n] {}, rhs[n] {};
    for (const auto& br : branches)
    {
        const cd g = br.farads > 0.0 ? s * br.farads : cd (1.0 / br.ohms);
        auto stampNode = [&] (int node, int other) {
            if (node < 0)
                return;
            y[node][node] += g;
            if (other >= 0)
                y[node][other] -= g;
            else if (other == inputNode)
                rhs[node] += g; // unit input voltage
        };
        stampNode (br.a, br.b);
        stampNode (br.b, br.a);
    }
    for (int c = 0; c < n; ++c)
    {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs (y[r][c]) > std::abs (y[p][c]))
                p = r;
        for (int k = 0; k < n; ++k)
            std::swap (y[c][k], y[p][k]);
        std::swap (rhs[c], rhs[p]);
        for (int r = c + 1; r < n; ++r)
        {
            const cd f = y[r][c] / y[c][c];
            for (int k = c; k < n; ++k)
                y[r][k] -= f * y[c][k];
            rhs[r] -= f * rhs[c];
        }
    }
    cd v[n];
    for (int r = n - 1; r >= 0; --r)
    {
        cd acc = rhs[r];
        for (int k = r + 1; k < n; ++k)
            acc -= y[r][k] * v[k];
        v[r] = acc / y[r][r];
    }
    return v[4];
}

// The trapezoidal rule maps the analog response to the unit circle with the bilinear
// frequency warp, so the discrete model must equal the circuit at s = j·2fs·tan(ω/2).
cd referenceAt (double bass, double middle, double treble, double hz)
{
    const double warped = 2.0 * rate * std::tan (pi * hz / rate);
    return referenceGain (netlist (bass, middle, treble), cd (0.0, warped));
}

std::vector<double> impulseResponse (double bass, double middle, double treble)
{
    ToneStackModel model;
    model.prepare (rate);
    model.design (bass, middle, treble);
    std::vector<double> h (1 << 17);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = model.processSample (i == 0 ? 1.0f : 0.0f);
    return h;
}

cd dftAt (const std::vector<double>& h, double hz)
{
    cd acc;
    const double w = 2.0 * pi * hz / rate;
    for (size_t i = 0; i < h.size(); ++i)
        acc += h[i] * std::polar (1.0, -w * (double) i);
    return acc;
}

double db (cd v) { return 20.0 * std::log10 (std::abs (v)); }

const double frequencies[] = { 40.0, 100.0, 300.0, 1000.0, 3000.0, 8000.0 };
} // namespace

TEST (ToneStackModel, MatchesADirectAcSolveOfTheCircuit)
{
    struct Knobs { double bass, middle, treble; };
    for (const Knobs k : { Knobs { 0, 0.5, 0.5 }, Knobs { 1, 0.5, 0.5 }, Knobs { 0.5, 0.5, 0 }, Knobs { 0.5, 0.5, 1 },
                           Knobs { 0.5, 0.5, 0.5 }, Knobs { 0.2, 0.9, 0.3 }, Knobs { 0.8, 0, 0.7 } })
    {
        const auto h = impulseResponse (k.bass, k.middle, k.treble);
        for (double hz : frequencies)
        {
            const cd model = dftAt (h, hz), ref = referenceAt (k.bass, k.middle, k.treble, hz);
            EXPECT_LT (std::abs (model - ref), 1e-4 * std::abs (ref) + 1e-6)
                << "bass " << k.bass << " middle " << k.middle << " treble " << k.treble << " at " << hz
                << " Hz: model " << db (model) << " dB, circuit " << db (ref) << " dB";
        }
    }
}

TEST (ToneStackModel, BassAndTrebleKnobsShapeTheResponse)
{
    const auto bass0 = impulseResponse (0, 0.5, 0.5), bass1 = impulseResponse (1, 0.5, 0.5);
    const auto treble0 = impulseResponse (0.5, 0.5, 0), treble1 = impulseResponse (0.5, 0.5, 1);

    for (double hz : frequencies)
    {
        // The knob's effect measured on the model equals the circuit's, in dB.
        const double bassLift = db (dftAt (bass1, hz)) - db (dftAt (bass0, hz));
        EXPECT_NEAR (bassLift, db (referenceAt (1, 0.5, 0.5, hz)) - db (referenceAt (0, 0.5, 0.5, hz)), 0.01) << hz;
        const double trebleLift = db (dftAt (treble1, hz)) - db (dftAt (treble0, hz));
        EXPECT_NEAR (trebleLift, db (referenceAt (0.5, 0.5, 1, hz)) - db (referenceAt (0.5, 0.5, 0, hz)), 0.01) << hz;
    }

    // Bass fully up lifts the lows far more than the highs; treble fully up the highs.
    const double bassLow = db (dftAt (bass1, 40.0)) - db (dftAt (bass0, 40.0));
    const double bassHigh = db (dftAt (bass1, 3000.0)) - db (dftAt (bass0, 3000.0));
    EXPECT_GT (bassLow, 10.0);
    EXPECT_GT (bassLow - bassHigh, 10.0);
    const double trebleHigh = db (dftAt (treble1, 8000.0)) - db (dftAt (treble0, 8000.0));
    const double trebleLow = db (dftAt (treble1, 40.0)) - db (dftAt (treble0, 40.0));
    EXPECT_GT (trebleHigh, 6.0);
    EXPECT_GT (trebleHigh - trebleLow, 6.0);
}
