#include "engine/RigEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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
// out and the new one in: the high frequencies around the switch stay within twice what
// either sound holds steadily (a hard switch gave 6-36 times as much).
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
        EXPECT_LE (around, 2.0f * std::max (steadyBefore, steadyAfter)) << steadyBefore << " then " << steadyAfter;
    }
}

// Every stage of the rig, and the engine as a whole on each road, on the same sequence of
// blocks: silence, a mono block, stereo blocks of 1, 17 and the prepared number of samples,
// then stereo noise again. Silence stays silence and nothing is ever non-finite. The stages
// that take the rig's input (the engine, the gate, the circuit path, the post effects) also
// take a block with non-finite samples and play sound again after it; the filters between
// them are only ever handed what those have cleaned.
TEST (RigEngine, EveryStageTakesSilenceMonoStereoNonFiniteInputAndEveryBlockSize)
{
    struct Stage
    {
        const char* name;
        std::function<void (RigEngine&, const RigChain&, juce::AudioBuffer<float>&, const RigSettings&)> process;
        bool takesNonFinite = false;
    };
    // The chain's stages are reached through the engine's own chain, as the roads use them.
    const auto chainStage = [] (void (*f) (RigChain&, juce::AudioBuffer<float>&, const RigSettings&))
    {
        return [f] (RigEngine&, const RigChain& chain, juce::AudioBuffer<float>& b, const RigSettings& s)
        { f (const_cast<RigChain&> (chain), b, s); };
    };
    const Stage stages[] = {
        { "gate", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processGate (b, s, true); }), true },
        { "wah", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processWah (b, s); }) },
        { "low cut", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processLowCut (b, s); }) },
        { "tone stack", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processToneStack (b, s); }) },
        { "high cut", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processHighCut (b, s); }) },
        { "cabinet", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processCabinet (b, s); }) },
        { "legacy pedal", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processPedal (b, s); }) },
        { "circuit amp", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s) { c.processAmpPath (b, s, false); }), true },
        { "post effects", chainStage ([] (RigChain& c, juce::AudioBuffer<float>& b, const RigSettings& s)
                                      { c.processPostEffects (b, s, MatchEqTable {}, false); }), true },
        { "engine, neural amp", [] (RigEngine& e, const RigChain&, juce::AudioBuffer<float>& b, const RigSettings& s) { e.process (b, s, {}); },
          true },
        { "engine, guitar synth", [] (RigEngine& e, const RigChain&, juce::AudioBuffer<float>& b, const RigSettings& s)
          {
              auto synth = s;
              synth.amp = 8;
              e.process (b, synth, {});
          }, true },
        { "engine, clean preamp", [] (RigEngine& e, const RigChain&, juce::AudioBuffer<float>& b, const RigSettings& s)
          {
              auto clean = s;
              clean.ampOn = false;
              clean.cleanGain = 12.0f;
              e.process (b, clean, {});
          }, true },
    };

    RigSettings s;
    s.wahOn = s.gateOn = s.heavyMetal = s.pedalOn = true;
    s.pedal = 2;
    s.delayOn = s.reverbOn = s.chorusOn = true;
    s.cleanLowpass = 5000.0f;
    auto engine = std::make_unique<RigEngine>();
    for (const auto& stage : stages)
    {
        SCOPED_TRACE (stage.name);
        engine->prepare (rate, blockSize); // every stage starts from silence
        const auto run = [&] (int channels, int samples, float level, bool poison)
        {
            juce::AudioBuffer<float> b (channels, samples);
            juce::Random random (samples);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < samples; ++i)
                    b.setSample (ch, i, poison && i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : level * (random.nextFloat() - 0.5f));
            stage.process (*engine, engine->getChain(), b, s);
            float peak = 0.0f;
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < samples; ++i)
                {
                    EXPECT_TRUE (std::isfinite (b.getSample (ch, i))) << channels << " x " << samples;
                    peak = std::max (peak, std::abs (b.getSample (ch, i)));
                }
            return peak;
        };
        EXPECT_EQ (run (2, blockSize, 0.0f, false), 0.0f) << "silence";
        run (1, blockSize, 0.3f, false);
        for (const int samples : { 1, 17, blockSize })
            run (2, samples, 0.3f, false);
        if (stage.takesNonFinite)
            run (2, blockSize, 0.3f, true);
        float after = 0.0f;
        for (int b = 0; b < 8; ++b)
            after = run (2, blockSize, 0.3f, false);
        EXPECT_GT (after, 0.0f) << "no sound at the end";
    }
}
