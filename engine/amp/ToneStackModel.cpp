#include "engine/amp/ToneStackModel.h"

#include "engine/amp/UnitKnob.h"

#include <cmath>
#include <utility>

namespace
{
constexpr double slopeOhms = 47000.0;
constexpr double trebleCapFarads = 470e-12;
constexpr double bassCapFarads = 22e-9;
constexpr double middleCapFarads = 22e-9;
constexpr double outputLeakSiemens = 1e-6;

using Matrix = double[ToneStackModel::numNodes][ToneStackModel::numNodes];

void stampConductance (Matrix& m, int a, int b, double g) noexcept
{
    m[a][a] += g;
    if (b >= 0)
    {
        m[b][b] += g;
        m[a][b] -= g;
        m[b][a] -= g;
    }
}

// Gauss-Jordan elimination with partial pivoting; false (and `inverse` unusable)
// when the matrix is singular.
bool invert (Matrix& m, Matrix& inverse) noexcept
{
    constexpr int n = ToneStackModel::numNodes;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            inverse[r][c] = r == c ? 1.0 : 0.0;

    for (int col = 0; col < n; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::abs (m[r][col]) > std::abs (m[pivot][col]))
                pivot = r;
        if (! (std::abs (m[pivot][col]) > 0.0) || ! std::isfinite (m[pivot][col]))
            return false;
        if (pivot != col)
            for (int c = 0; c < n; ++c)
            {
                std::swap (m[pivot][c], m[col][c]);
                std::swap (inverse[pivot][c], inverse[col][c]);
            }

        const double scale = 1.0 / m[col][col];
        for (int c = 0; c < n; ++c)
        {
            m[col][c] *= scale;
            inverse[col][c] *= scale;
        }
        for (int r = 0; r < n; ++r)
        {
            const double f = m[r][col];
            if (r == col || f == 0.0)
                continue;
            for (int c = 0; c < n; ++c)
            {
                m[r][c] -= f * m[col][c];
                inverse[r][c] -= f * inverse[col][c];
            }
        }
    }
    return true;
}
} // namespace

void ToneStackModel::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    history = {};
    design (0.5, 0.5, 0.5);
}

void ToneStackModel::design (double bass, double middle, double treble) noexcept
{
    bass = clampUnitKnob (bass);
    middle = clampUnitKnob (middle);
    treble = clampUnitKnob (treble);

    const double g1 = 2.0 * sampleRate * trebleCapFarads;
    const double g2 = 2.0 * sampleRate * bassCapFarads;
    const double g3 = 2.0 * sampleRate * middleCapFarads;
    const double bassOhms = 1000.0 + 999000.0 * bass * bass;
    const double middleOhms = 100.0 + 49900.0 * middle;
    const double trebleUpperOhms = 100.0 + 249800.0 * (1.0 - treble);
    const double trebleLowerOhms = 100.0 + 249800.0 * treble;

    // Nodes: 0 slope resistor / cap junction, 1 bass pot top, 2 middle pot top,
    // 3 treble cap / treble pot top, 4 treble wiper (output). -1 is ground; the
    // input is a source, so its branches only stamp the diagonal and the currents.
    Matrix m {};
    stampConductance (m, 0, -1, 1.0 / slopeOhms);
    stampConductance (m, 3, -1, g1);
    stampConductance (m, 0, 1, g2);
    stampConductance (m, 0, 2, g3);
    stampConductance (m, 1, 2, 1.0 / bassOhms);
    stampConductance (m, 2, -1, 1.0 / middleOhms);
    stampConductance (m, 3, 4, 1.0 / trebleUpperOhms);
    stampConductance (m, 4, 1, 1.0 / trebleLowerOhms);
    stampConductance (m, 4, -1, outputLeakSiemens);

    Matrix inv;
    if (! invert (m, inv))
        return; // cannot happen with clamped knobs; keep the last good design

    // Source vector: node 0 gets x/47k + s2 + s3, node 1 -s2, node 2 -s3, node 3 g1·x + s1.
    for (int k = 0; k < numNodes; ++k)
    {
        inputGain[(size_t) k] = inv[k][0] / slopeOhms + inv[k][3] * g1;
        historyGain[(size_t) k] = { inv[k][3], inv[k][0] - inv[k][1], inv[k][0] - inv[k][2] };
    }
    conductance = { g1, g2, g3 };
}
