#include "engine/RigEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr double twoPi = 6.283185307179586;

struct Played
{
    RigSettings settings;
    RigBlockFacts facts;
};

// The largest second difference (a plain high-frequency measure) over [from, to).
float highFrequencyPeak (const std::vector<float>& x, int from, int to)
{
    float peak = 0.0f;
    for (int n = std::max (from, 2); n < to; ++n)
        peak = std::max (peak, std::abs (x[(size_t) n] - 2.0f * x[(size_t) n - 1] + x[(size_t) n - 2]));
    return peak;
}

// A clean held note through the engine, `before` played up to switchAt, then `after`.
std::vector<float> playSwitch (const Played& before, const Played& after, int switchAt)
{
    auto engine = std::make_unique<RigEngine>();
    engine->prepare (rate, blockSize);
    const int length = switchAt + (int) rate / 2;
    std::vector<float> out;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < length; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, 0.2f * (float) std::sin (twoPi * 196.0 * (start + i) / rate));
        const auto& p = start < switchAt ? before : after;
        engine->process (block, p.settings, p.facts);
        for (int i = 0; i < blockSize; ++i)
            out.push_back (block.getSample (0, i));
    }
    return out;
}

Played with (const std::function<void (RigSettings&, RigBlockFacts&)>& change)
{
    Played p;
    p.settings.amp = 1;
    change (p.settings, p.facts);
    return p;
}
} // namespace

// Switching the amp model, the road through the amp section or the tone fades the old sound
// out and the new one in: no block around the switch carries a high-frequency burst above
// what either sound holds steadily (a hard switch gave 6-36 times as much).
TEST (RigEngine, AmpAndToneSwitchesFadeInsteadOfStepping)
{
    struct Case
    {
        const char* what;
        Played before, after;
    };
    const Case cases[] = {
        { "another neural amp", with ([] (RigSettings&, RigBlockFacts&) {}), with ([] (RigSettings& s, RigBlockFacts&) { s.amp = 3; }) },
        { "neural to circuit amp", with ([] (RigSettings&, RigBlockFacts&) {}), with ([] (RigSettings& s, RigBlockFacts&) { s.amp = 0; }) },
        { "amp off to the clean preamp", with ([] (RigSettings&, RigBlockFacts&) {}),
          with ([] (RigSettings& s, RigBlockFacts&) { s.ampOn = false; s.cleanGain = 12.0f; }) },
        { "guitar synth to neural amp", with ([] (RigSettings& s, RigBlockFacts&) { s.amp = 8; }), with ([] (RigSettings&, RigBlockFacts&) {}) },
        { "another tone", with ([] (RigSettings& s, RigBlockFacts& f) { s.amp = 6; f.tone = 12; }),
          with ([] (RigSettings& s, RigBlockFacts& f) { s.amp = 4; s.drive = 0.8f; f.tone = 40; }) },
    };
    const int switchAt = 40 * blockSize; // a block boundary about 0.2 s in
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto out = playSwitch (c.before, c.after, switchAt);
        const int settled = (int) (0.1 * rate), window = (int) (0.05 * rate);
        const float steadyBefore = highFrequencyPeak (out, switchAt - 2 * window, switchAt);
        const float steadyAfter = highFrequencyPeak (out, (int) out.size() - 2 * window, (int) out.size());
        const float around = highFrequencyPeak (out, switchAt, switchAt + settled);
        ASSERT_GT (std::min (steadyBefore, steadyAfter), 0.0f);
        EXPECT_LE (around, 1.5f * std::max (steadyBefore, steadyAfter)) << steadyBefore << " then " << steadyAfter;
    }
}
