/*
 * Puts stages with different interfaces behind one prepare, reset and process shape, and runs the
 * same three tests on each. The table in stages() holds a factory per stage; the fixture calls it
 * for every test and prepares the result at the fixed rate and largest block size. The three
 * functions of a Shaped share one stage object, so what process leaves behind is what reset has to
 * clear. Tests must prepare before they reset or process, and may not pass blocks longer than
 * maxBlock.
 */
#include "engine/analysis/MatchEqTable.h"
#include "engine/cabinet/CabinetImpulses.h"
#include "engine/cabinet/CabinetMix.h"
#include "engine/chain/CabinetStage.h"
#include "engine/chain/HighCut.h"
#include "engine/chain/LowCut.h"
#include "engine/chain/NoiseGate.h"
#include "engine/chain/ToneStack.h"
#include "engine/chain/TubeVoicing.h"
#include "engine/chain/ValveAmpSection.h"
#include "engine/chain/WahStage.h"
#include "engine/effects/Chorus.h"
#include "engine/effects/Doubler.h"
#include "engine/effects/MatchEqualiser.h"
#include "engine/effects/OutputStage.h"
#include "engine/effects/PeakEqualiser.h"
#include "engine/effects/PostEffects.h"
#include "engine/effects/PreDelayedReverb.h"
#include "engine/effects/TempoDelay.h"
#include "engine/pedals/OctaveShifter.h"
#include "engine/pedals/PedalBoard.h"
#include "engine/pitch/PitchShifter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Every stage of the rig run through the same paces: silence, a mono and a stereo block,
// non-finite input, and block sizes changing between one sample and the prepared maximum.
namespace
{
constexpr double rate = 48000.0;
// The largest block the tests pass. SetUp prepares for it, so a longer size in a test would break
// what the stages were told.
constexpr int maxBlock = 256;

// Settings with every stage's own switch on and its knobs away from neutral, so that each
// stage does its work rather than passing the block through.
RigSettings busySettings()
{
    RigSettings s;
    s.gateOn = true;
    s.gate = -70.0f;
    s.wahOn = true;
    s.chorusMix = 0.5f;
    s.doubler = 0.5f;
    s.bass = 0.8f;
    s.treble = 0.3f;
    s.cleanLowpass = 0.5f;
    // Neighbouring bands pull in opposite directions, +6, -6, +6 and so on, so no two adjacent
    // bands share a gain.
    for (int band = 0; band < RigSettings::numGraphicEqBands; ++band)
        s.gEq[band] = band % 2 == 0 ? 6.0f : -6.0f;
    // Every kind of pedal once, the first one twice.
    for (int slot = 0; slot < RigSettings::numBoardSlots; ++slot)
        s.boardSlots[slot].type = 1 + slot % 7;
    return s;
}

const RigSettings& settings()
{
    // One constant object serves all stages, so the settings cannot change between prepare, reset
    // and process.
    static const RigSettings s = busySettings();
    return s;
}

// One stage behind the common shape. Stages without a reset of their own are reset by
// preparing them again, which is what the chain does for them.
struct Shaped
{
    // Takes the sample rate and the largest block size. It has to run first, since several resets
    // repeat the values it stored.
    std::function<void (double, int)> prepare;
    // Must bring the stage back to a state where earlier input, even NaN, no longer matters.
    std::function<void()> reset;
    // Works in place: the output replaces the input in the buffer.
    std::function<void (juce::AudioBuffer<float>&)> process;
};

struct StageRow
{
    const char* name;
    bool stereoOnly;        // takes a left and a right channel, never one
    bool silentOnSilence;   // no tail of its own and no self-noise
    // A factory and not a stage, so that every test gets an object no other test has touched.
    std::function<Shaped()> make;
};

// A stage whose process takes the buffer and the settings.
template <typename Stage>
Shaped bufferStage (std::function<void (Stage&, double, int)> prepare, std::function<void (Stage&)> reset = {})
{
    // std::function needs copyable captures, and the three functions must act on the same stage. A
    // shared pointer gives both, and the stage lives as long as one of them does.
    auto stage = std::make_shared<Stage>();
    // Remembers the last rate and block size for a reset by preparing again. Until prepare has run
    // it holds zeros.
    auto prepared = std::make_shared<std::pair<double, int>>();
    Shaped shaped;
    shaped.prepare = [stage, prepared, prepare] (double r, int b) { *prepared = { r, b }; prepare (*stage, r, b); };
    // An empty reset function tests as false and selects the second form, which prepares again
    // with the stored values. The rows below that use bufferStage pass no reset and all take that
    // path.
    shaped.reset = reset ? std::function<void()> ([stage, reset] { reset (*stage); })
                         : std::function<void()> ([stage, prepared, prepare] { prepare (*stage, prepared->first, prepared->second); });
    shaped.process = [stage] (juce::AudioBuffer<float>& b) { stage->process (b, settings()); };
    return shaped;
}

// A stage whose process takes a left and a right pointer and the settings.
template <typename Stage>
Shaped pairStage (std::function<void (Stage&, double, int)> prepare, std::function<void (Stage&)> reset,
                  std::function<void (Stage&, float*, float*, int)> process)
{
    // Needs two channels, because process asks for write pointer 1. Rows built with it must
    // therefore set stereoOnly. Reset has no fallback here and must be given.
    auto stage = std::make_shared<Stage>();
    return { [stage, prepare] (double r, int b) { prepare (*stage, r, b); }, [stage, reset] { reset (*stage); },
             [stage, process] (juce::AudioBuffer<float>& b)
             { process (*stage, b.getWritePointer (0), b.getWritePointer (1), b.getNumSamples()); } };
}

const hsAudio::CabinetImpulseSources& cabinets() { return hsAudio::embeddedCabinetImpulses(); }

// Ten values, each about twice the one before; the count passed to PeakEqualiser below must match.
// The array has static storage, so its address stays valid for every equaliser built from it.
const double peakBandsHz[] = { 31.0, 62.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };

std::vector<StageRow> stages()
{
    using B = juce::AudioBuffer<float>;
    // Static because the process functions use it long after stages() has returned. It also lets
    // the lambdas without captures name it.
    static const MatchEqTable flatTable {};
    return {
        { "NoiseGate", false, true,
          [] {
              // Written out by hand because gating takes two calls, process and then applyGain,
              // and process has a third argument that bufferStage does not pass.
              auto gate = std::make_shared<NoiseGate>();
              auto prepared = std::make_shared<std::pair<double, int>>();
              return Shaped { [gate, prepared] (double r, int b) { *prepared = { r, b }; gate->prepare (r, b); },
                              [gate, prepared] { gate->prepare (prepared->first, prepared->second); },
                              [gate] (B& b) { gate->process (b, settings(), nullptr); gate->applyGain (b); } };
          } },
        { "LowCut", false, true, [] { return bufferStage<LowCut> ([] (LowCut& s, double r, int) { s.prepare (r); }); } },
        { "HighCut", false, true, [] { return bufferStage<HighCut> ([] (HighCut& s, double r, int) { s.prepare (r); }); } },
        { "ToneStack", false, true,
          [] { return bufferStage<ToneStack> ([] (ToneStack& s, double r, int) { s.prepare (r); }); } },
        { "TubeVoicing", false, true,
          [] { return bufferStage<TubeVoicing> ([] (TubeVoicing& s, double r, int) { s.prepare (r); }); } },
        { "WahStage", false, true, [] { return bufferStage<WahStage> ([] (WahStage& s, double r, int) { s.prepare (r); }); } },
        { "CabinetStage", false, true,
          [] {
              return bufferStage<CabinetStage> ([] (CabinetStage& s, double r, int b) { s.prepare (r, b, cabinets()); });
          } },
        { "CabinetMix", false, true,
          [] {
              // Not a bufferStage because process takes a cabinet number in place of the whole
              // settings.
              auto mix = std::make_shared<CabinetMix>();
              auto prepared = std::make_shared<std::pair<double, int>>();
              return Shaped { [mix, prepared] (double r, int b) { *prepared = { r, b }; mix->prepare (r, b, cabinets()); },
                              [mix, prepared] { mix->prepare (prepared->first, prepared->second, cabinets()); },
                              [mix] (B& b) { mix->process (b, settings().cab); } };
          } },
        { "ValveAmpSection", false, true,
          [] {
              auto amp = std::make_shared<ValveAmpSection>();
              auto prepared = std::make_shared<std::pair<double, int>>();
              // Named so that reset can run the same sequence. This amp's process takes no
              // settings, so they have to be handed over after each prepare; a reset that only
              // prepared would leave that step out.
              auto prepare = [amp, prepared] (double r, int b)
              {
                  *prepared = { r, b };
                  amp->prepare (r, b, 1);
                  amp->setTargets (settings(), true);
                  amp->setToneControls (settings());
              };
              // Reset holds a copy of the prepare lambda, but the copy shares the same amp and
              // stored values through its pointers.
              return Shaped { prepare, [prepare, prepared] { prepare (prepared->first, prepared->second); },
                              [amp] (B& b)
                              {
                                  // An AudioBlock is a view of the buffer and owns no samples, so
                                  // the amp's output lands in b.
                                  juce::dsp::AudioBlock<float> block (b);
                                  amp->process (block);
                              } };
          } },
        { "Chorus", true, true,
          [] {
              return pairStage<Chorus> ([] (Chorus& s, double r, int) { s.prepare (r); }, [] (Chorus& s) { s.reset(); },
                                        [] (Chorus& s, float* l, float* r, int n) { s.process (l, r, n, settings()); });
          } },
        { "Doubler", true, true,
          [] {
              return pairStage<Doubler> ([] (Doubler& s, double r, int) { s.prepare (r); }, [] (Doubler& s) { s.reset(); },
                                         [] (Doubler& s, float* l, float* r, int n) { s.process (l, r, n, settings()); });
          } },
        { "TempoDelay", true, true,
          [] {
              return pairStage<TempoDelay> ([] (TempoDelay& s, double r, int) { s.prepare (r); }, [] (TempoDelay& s) { s.reset(); },
                                            [] (TempoDelay& s, float* l, float* r, int n) { s.process (l, r, n, settings()); });
          } },
        { "PreDelayedReverb", true, true,
          [] {
              return pairStage<PreDelayedReverb> (
                  [] (PreDelayedReverb& s, double r, int b) { s.prepare (r, b); }, [] (PreDelayedReverb& s) { s.reset(); },
                  [] (PreDelayedReverb& s, float* l, float* r, int n) { s.process (l, r, n, settings()); });
          } },
        { "PeakEqualiser", true, true,
          [] {
              // The band count 10 has to equal the length of peakBandsHz. Reset and process take
              // the same gains, so the equaliser is not asked to move to new ones after a reset.
              auto eq = std::make_shared<PeakEqualiser> (peakBandsHz, 10, 1.0);
              return Shaped { [eq] (double r, int) { eq->prepare (r); }, [eq] { eq->reset (settings().gEq); },
                              [eq] (B& b)
                              { eq->process (b.getWritePointer (0), b.getWritePointer (1), b.getNumSamples(), settings().gEq); } };
          } },
        { "MatchEqualiser", true, true,
          [] {
              // Reset prepares again at the constant rate instead of a remembered one. That holds
              // only while the fixture prepares at the same constant.
              return pairStage<MatchEqualiser> (
                  [] (MatchEqualiser& s, double r, int) { s.prepare (r); }, [] (MatchEqualiser& s) { s.prepare (rate); },
                  [] (MatchEqualiser& s, float* l, float* r, int n) { s.process (l, r, n, flatTable, settings(), true); });
          } },
        { "OutputStage", true, true,
          [] {
              return pairStage<OutputStage> ([] (OutputStage& s, double r, int) { s.prepare (r); },
                                             [] (OutputStage& s) { s.reset (settings()); },
                                             [] (OutputStage& s, float* l, float* r, int n) { s.process (l, r, n, settings()); });
          } },
        { "PostEffects", true, true,
          [] {
              auto fx = std::make_shared<PostEffects>();
              return Shaped { [fx] (double r, int b) { fx->prepare (r, b); }, [fx] { fx->resetOnToneChange (settings()); },
                              [fx] (B& b) { fx->process (b, settings(), flatTable, false); } };
          } },
        // Eight drive pedals in a row lift their models' rounding-level idle to about -83 dBFS
        // while they settle after a reset.
        { "PedalBoard", false, false,
          [] {
              // The board is prepared and run through free functions, so neither helper template
              // fits. Reset prepares it again with the stored values.
              auto board = std::make_shared<PedalBoard>();
              auto prepared = std::make_shared<std::pair<double, int>>();
              return Shaped { [board, prepared] (double r, int b) { *prepared = { r, b }; preparePedalBoard (*board, r, b); },
                              [board, prepared] { preparePedalBoard (*board, prepared->first, prepared->second); },
                              [board] (B& b) { processPedalBoard (*board, b, settings().boardSlots, 0); } };
          } },
        { "OctaveShifter", false, true,
          [] {
              auto octave = std::make_shared<OctaveShifter>();
              return Shaped { [octave] (double r, int b) { octave->prepare (r, b); }, [octave] { octave->reset(); },
                              [octave] (B& b) { octave->process (b, 0.5f, 0.5f, 0.5f); } };
          } },
        { "PitchShifter", false, true,
          [] {
              // Prepared with the rate alone; the length of the block reaches it with every
              // process call.
              auto shifter = std::make_shared<PitchShifter>();
              return Shaped { [shifter] (double r, int) { shifter->prepare (r); }, [shifter] { shifter->reset(); },
                              [shifter] (B& b) { shifter->process (b, b.getNumSamples(), 5.0f); } };
          } },
    };
}

// Phase belongs to the caller and runs on from block to block, so the signal has no jump where the
// block size changes. It peaks below about 0.4: a sine of 0.3 plus a jagged part of up to 0.1.
void fillSignal (juce::AudioBuffer<float>& b, int& phase)
{
    // Phase moves once per sample and not per channel; the channels differ through the offset of
    // one radian in the sine. The product phase * 7919 fits an int up to phase 271181, and the
    // longest test here stops near 10500.
    for (int i = 0; i < b.getNumSamples(); ++i, ++phase)
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            b.setSample (ch, i, 0.3f * (float) std::sin (0.05 * phase + ch) + 0.1f * (float) ((phase * 7919) % 13 - 6) / 6.0f);
}

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

float peak (const juce::AudioBuffer<float>& b)
{
    // A NaN can slip through std::max, which keeps p when the comparison is false. The silence
    // test therefore checks allFinite before it trusts this value.
    float p = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        p = std::max (p, b.getMagnitude (ch, 0, b.getNumSamples()));
    return p;
}

// The name becomes part of the test's name, so googletest needs it to be unique and made of
// letters, digits or underscores.
std::string rowName (const testing::TestParamInfo<StageRow>& info) { return info.param.name; }
// googletest finds this by argument-dependent lookup when it prints a parameter; otherwise it
// would dump the bytes of the row.
void PrintTo (const StageRow& row, std::ostream* os) { *os << row.name; }

class StageShape : public testing::TestWithParam<StageRow>
{
protected:
    // googletest makes a new fixture for each test, so this builds and prepares a separate stage
    // for every pairing of test and row.
    void SetUp() override
    {
        stage = GetParam().make();
        stage.prepare (rate, maxBlock);
    }
    // Mono comes first where it is allowed. Stages that need a right channel get only the stereo
    // run.
    std::vector<int> channelCounts() const { return GetParam().stereoOnly ? std::vector<int> { 2 } : std::vector<int> { 1, 2 }; }
    Shaped stage;
};
} // namespace

TEST_P (StageShape, SilenceInGivesFiniteOutput)
{
    for (const int channels : channelCounts())
    {
        // Clears what the mono run left, so the stereo run starts from the same state.
        stage.reset();
        juce::AudioBuffer<float> b (channels, maxBlock);
        float loudest = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            // Cleared for every block because process writes its output into b; otherwise the
            // stage would be fed its own output.
            b.clear();
            stage.process (b);
            ASSERT_TRUE (allFinite (b)) << channels << " channels, block " << block;
            loudest = std::max (loudest, peak (b));
        }
        // The limit of 1e-6 is -120 dBFS. The pedal board's idle at about -83 dBFS is roughly 7e-5
        // and would fail it, which is why that row opts out and is only checked for finite output.
        if (GetParam().silentOnSilence)
        {
            EXPECT_LT (loudest, 1.0e-6f) << channels << " channels";
        }
    }
}

// Mono and stereo signal, in blocks whose size changes between 1 and the prepared
// maximum, stays finite and allocates nothing.
TEST_P (StageShape, ChangingBlockSizesRunWithoutAllocation)
{
    // Mixes full blocks, single samples and odd lengths, with jumps straight from 256 to 1 and
    // back up. One pass comes to 1239 samples.
    const int sizes[] = { maxBlock, 1, 17, maxBlock - 1, 2, 64, maxBlock, 3, 128, 1, maxBlock };
    for (const int channels : channelCounts())
    {
        stage.reset();
        // The buffers are allocated here, before any counting starts.
        std::vector<juce::AudioBuffer<float>> blocks;
        for (const int size : sizes)
            blocks.emplace_back (channels, size);
        int phase = 0;
        // Later passes repeat the sizes on a stage that is already running, so an allocation that
        // first happens after some audio has gone through is caught too.
        for (int pass = 0; pass < 4; ++pass)
            for (auto& b : blocks)
            {
                fillSignal (b, phase);
                // Only process runs inside the counted call. Filling the buffer and the assertions
                // stay outside, so their own allocations cannot be blamed on the stage.
                const long heap = allocationCounter::countDuring ([&] { stage.process (b); });
                ASSERT_TRUE (allFinite (b)) << channels << " channels, " << b.getNumSamples() << " samples";
                // Where the counter is not available its result says nothing, and the test then
                // checks only for finite output.
                if (allocationCounter::available)
                {
                    ASSERT_EQ (heap, 0) << channels << " channels, " << b.getNumSamples() << " samples";
                }
            }
    }
}

// A block holding NaN and infinities may spoil the stage's output until the stage is reset
// (the engine's entry guard keeps them out of the rig); after the reset the stage is whole.
TEST_P (StageShape, NonFiniteInputIsForgottenAfterReset)
{
    for (const int channels : channelCounts())
    {
        juce::AudioBuffer<float> b (channels, maxBlock);
        int phase = 0;
        fillSignal (b, phase);
        b.setSample (0, 5, std::numeric_limits<float>::quiet_NaN());
        // In stereo this poisons the right channel while the other two samples go to the left; in
        // mono all three land in the one channel.
        b.setSample (channels - 1, 9, std::numeric_limits<float>::infinity());
        b.setSample (0, 40, -std::numeric_limits<float>::infinity());
        // The output is left unchecked on purpose, as a stage may pass the bad values on. Only
        // what follows the reset counts.
        stage.process (b);

        stage.reset();
        // 40 blocks of 256 are about 213 ms, so a bad value left in a delay shorter than that
        // would come out within the loop.
        for (int block = 0; block < 40; ++block)
        {
            fillSignal (b, phase);
            stage.process (b);
            ASSERT_TRUE (allFinite (b)) << channels << " channels, block " << block << " after the reset";
        }
    }
}

// A new row in stages() gets all three tests by itself. ValuesIn copies the rows, which hold only
// factories, so listing the tests builds no stage. A full name reads
// EveryStage/StageShape.SilenceInGivesFiniteOutput/NoiseGate.
INSTANTIATE_TEST_SUITE_P (EveryStage, StageShape, testing::ValuesIn (stages()), rowName);
