#pragma once

#include <array>

// Passive bass/middle/treble stack solved as a five-node circuit. Each capacitor
// is a trapezoidal companion (conductance 2·fs·C beside a history current), so
// every node voltage is a fixed linear combination of the input and the three
// history currents; design() finds those combinations, processSample() applies them.
class ToneStackModel
{
public:
    static constexpr int numNodes = 5;
    static constexpr int outputNode = 4;

    // Stores the rate, clears the history and designs with every knob at noon.
    void prepare (double sampleRate) noexcept;

    // Knobs 0..1 (clamped). Cheap enough for the audio thread; the history currents
    // are kept, so a running stack is redesigned without a reset.
    void design (double bass, double middle, double treble) noexcept;

    inline float processSample (float input) noexcept
    {
        const double x = input;
        double v[numNodes];
        for (int k = 0; k < numNodes; ++k)
            v[k] = inputGain[k] * x + historyGain[k][0] * history[0] + historyGain[k][1] * history[1]
                   + historyGain[k][2] * history[2];

        history[0] = 2.0 * conductance[0] * (v[3] - x) - history[0];
        history[1] = 2.0 * conductance[1] * (v[0] - v[1]) - history[1];
        history[2] = 2.0 * conductance[2] * (v[0] - v[2]) - history[2];
        return (float) v[outputNode];
    }

private:
    double sampleRate = 176400.0;
    // Node k = inputGain[k]·x + Σ historyGain[k][c]·history[c].
    std::array<double, numNodes> inputGain {};
    std::array<std::array<double, 3>, numNodes> historyGain {};
    std::array<double, 3> history {};     // C1 (470 pF), C2 (22 nF), C3 (22 nF)
    std::array<double, 3> conductance {}; // 2·fs·C of the same three
};
