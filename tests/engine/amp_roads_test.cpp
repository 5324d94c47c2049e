/*
 * Checks the amp part of the rig chain: the cross-fade between valve variants, the choice between
 * the clean and the circuit road, the wah, the input limits, the legacy pedals, the fade after a
 * tone change and the absence of allocations. Most tests make a new chain, run a known signal
 * through it in blocks with runBlocks(), and compare the result with a formula, a stand-alone
 * stage or a second chain. Chains keep filter and fade states between blocks, so signals to be
 * compared each get their own chain, while the cabinet files, a model bank and an empty pedal
 * board are shared.
 */
#include "engine/amp/ValvePreamp.h"
#include "engine/chain/RigChain.h"
#include "support/AllocationCounter.h"
#include "support/SpectrumProbe.h"
#include "support/SyntheticCabinets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// At 48 kHz the 40 ms amp fade is 1920 samples, exactly 15 of these blocks.
constexpr int blockSize = 128;
constexpr double twoPi = 6.283185307179586;

const testSupport::SyntheticCabinets& cabinets()
{
    // Built on the first call and kept until the program ends, so all chains are prepared from the
    // same files.
    static const testSupport::SyntheticCabinets files;
    return files;
}

std::unique_ptr<RigChain> makeChain()
{
    // The chain comes back prepared but has processed nothing, so its first call still snaps the
    // amp weights into place.
    auto chain = std::make_unique<RigChain>();
    chain->prepare (rate, blockSize, cabinets().sources());
    return chain;
}

ModelBank& pedalModels()
{
    // The lambda runs once, on the first call, and the prepared bank then stays for later tests.
    // The allocation test builds a bank of its own.
    static const auto bank = []
    {
        auto b = std::make_unique<ModelBank> (true);
        b->prepare (rate, blockSize);
        return b;
    }();
    return *bank;
}

PedalBoard& emptyBoard()
{
    // Prepared once and left without any pedals, so that it adds nothing to the sound in the tests
    // that pass it.
    static const auto board = []
    {
        auto b = std::make_unique<PedalBoard>();
        preparePedalBoard (*b, rate, blockSize);
        return b;
    }();
    return *board;
}

juce::AudioBuffer<float> sine (double hz, float amplitude, int length)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, amplitude * (float) std::sin (twoPi * hz * i / rate));
    return buffer;
}

// Runs the buffer through f in prepared-size blocks; settingsAt gives each block's settings.
template <typename Stage, typename SettingsAt>
juce::AudioBuffer<float> runBlocks (juce::AudioBuffer<float> buffer, Stage&& stage, SettingsAt&& settingsAt)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The block points into the buffer's own channels, so the stage changes the buffer in
        // place. The last block is shorter when the length is no multiple of blockSize.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, buffer.getNumSamples() - start));
        stage (block, settingsAt (start));
    }
    // The buffer came in by value, so the caller's signal is untouched and can be run through a
    // second chain.
    return buffer;
}

auto fallbackAmp (RigChain& chain)
{
    // The chain is captured by reference and must outlive the returned lambda.
    return [&chain] (juce::AudioBuffer<float>& b, const RigSettings& s) { chain.processFallbackAmp (pedalModels(), emptyBoard(), b, s, 0); };
}

// Settings that leave the sound to the road under test: no gate, pedal, wah, tone-stack
// or voicing colour, unity input.
RigSettings neutral()
{
    // Whatever is not set here, such as the input gain and the tone controls, keeps its default
    // from RigSettings.
    RigSettings s;
    s.gateOn = false;
    s.pedalOn = false;
    s.pedal = 0;
    s.wahOn = false;
    s.master = 0.5f;
    s.cabOn = false;
    s.cleanLowpass = 0.0f;
    return s;
}

double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

// Level of a steady tone in the last half of a signal, relative to its amplitude going in.
double toneGainDb (const juce::AudioBuffer<float>& out, double hz, double amplitudeIn)
{
    // The first half is left out because filters and fades are still settling there. A run of 9600
    // samples leaves 4800, or 100 ms, to measure, on the left channel only.
    const int half = out.getNumSamples() / 2;
    return decibels (spectrumProbe::toneAmplitude (out.getReadPointer (0, half), (size_t) half, hz, rate) / amplitudeIn);
}
} // namespace

TEST (AmpRoads, AmpChangeCrossFadesTheValveVariantsOver40Ms)
{
    // The section on its own against two stand-alone preamps: variant 0 runs until its
    // weight has reached 0, variant 1 from the switch on, with linear 40 ms weights.
    constexpr int factor = 4;
    constexpr double upRate = rate * factor;
    constexpr int ramp = 1920; // 40 ms at 48 kHz
    // The section works on audio that is already oversampled by four, but its fade counts base
    // samples.
    ValveAmpSection section;
    section.prepare (rate, blockSize, factor);
    ValvePreamp reference[2];
    RigSettings s = neutral();
    s.drive = 0.7f;
    s.master = 0.6f;
    section.setToneControls (s);
    for (int v = 0; v < 2; ++v)
    {
        reference[v].prepare (upRate, v);
        reference[v].setToneControls (s.bass, s.middle, s.treble, s.presence, s.resonance);
    }

    // The fade covers blocks 10 to 24, which leaves blocks 25 to 39 for variant 1 alone.
    const int switchBlock = 10, numBlocks = 40;
    std::vector<float> up ((size_t) (blockSize * factor) * 2);
    double worst = 0.0, mixedVsPureA = 0.0, mixedVsPureB = 0.0;
    long n = 0;
    for (int block = 0; block < numBlocks; ++block)
    {
        s.amp = block < switchBlock ? 0 : 1;
        // The second argument is true for the first block only: variant 0 then starts at full
        // weight instead of fading in.
        section.setTargets (s, block == 0);
        float* channels[2] = { up.data(), up.data() + blockSize * factor };
        // The added ch shifts the right channel by one radian, so the two channels differ. n still
        // holds the block's first base sample here, which keeps the sine continuous from block to
        // block.
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < blockSize * factor; ++k)
                channels[ch][k] = 0.8f * (float) std::sin (twoPi * 196.0 * (n * factor + k) / upRate + ch);
        juce::dsp::AudioBlock<float> audio (channels, 2, (size_t) (blockSize * factor));
        // process() overwrites the audio in place, so the references need a copy of what went in.
        std::vector<float> input (channels[0], channels[0] + blockSize * factor);
        section.process (audio);

        for (int i = 0; i < blockSize; ++i, ++n)
        {
            const long sinceSwitch = n - (long) switchBlock * blockSize; // base samples
            // The first sample after the switch already has weight 1 / 1920 and the 1920th reaches
            // exactly 1. The weight stays the same for the four oversampled samples of each base
            // sample.
            const double w1 = sinceSwitch < 0 ? 0.0 : std::min (1.0, (sinceSwitch + 1) / (double) ramp);
            const double w0 = 1.0 - w1;
            for (int j = 0; j < factor; ++j)
            {
                const int k = i * factor + j;
                // A preamp carries state from sample to sample, so each reference must run over
                // exactly the samples its variant runs. Variant 1 therefore starts fresh at the
                // switch, and variant 0 stops once its weight is 0.
                const double a = w0 > 0.0 ? reference[0].processSample (input[(size_t) k], s.drive, s.master) : 0.0;
                const double b = w1 > 0.0 ? reference[1].processSample (input[(size_t) k], s.drive, s.master) : 0.0;
                const double expected = w0 * a + w1 * b;
                worst = std::max (worst, std::abs (channels[0][k] - expected));
                // Sample 960 of the fade, where the weights are nearly equal: w1 is 961 / 1920,
                // about 0.5.
                if (sinceSwitch == ramp / 2)
                {
                    mixedVsPureA = std::max (mixedVsPureA, std::abs (channels[0][k] - a));
                    mixedVsPureB = std::max (mixedVsPureB, std::abs (channels[0][k] - b));
                }
            }
        }
        // Eight blocks of the fade are done by now, so variant 1 stands at 1024 / 1920 = 0.53 and
        // variant 0 at 0.47.
        if (block == switchBlock + 7) // 20 ms into the fade
        {
            EXPECT_GT (section.getVariantWeight (0), 0.3f);
            EXPECT_GT (section.getVariantWeight (1), 0.3f);
        }
    }
    EXPECT_LT (worst, 1e-4);
    // Mid-fade the output is neither variant alone.
    EXPECT_GT (mixedVsPureA, 1e-3);
    EXPECT_GT (mixedVsPureB, 1e-3);
    // The weights must land exactly on 0 and 1, since a remainder would keep the old variant in
    // the sound.
    EXPECT_EQ (section.getVariantWeight (0), 0.0f);
    EXPECT_EQ (section.getVariantWeight (1), 1.0f);
}

// A mono guitar on both channels runs the valves once; the result must stay what each
// channel gives on its own, before the channels part, while they differ, once they are
// alike again (the valves now hold different states), and through amp changes between.
TEST (AmpRoads, ChannelsThatFeedTheSameSignalGiveWhatEachGivesAlone)
{
    constexpr int factor = 4, upBlock = blockSize * factor;
    ValveAmpSection stereo, alone[2];
    RigSettings s = neutral();
    s.drive = 0.8f;
    for (auto* section : { &stereo, &alone[0], &alone[1] })
    {
        section->prepare (rate, blockSize, factor);
        section->setToneControls (s);
    }

    // The amp changes at blocks 5 and 20. A fade of 15 blocks started there is still running when
    // the channels part at 12 and when they meet again at 24.
    const int partingBlock = 12, rejoiningBlock = 24;
    std::vector<float> both ((size_t) (2 * upBlock)), single ((size_t) upBlock);
    for (int block = 0; block < 36; ++block)
    {
        s.amp = block < 5 ? 0 : block < 20 ? 2 : 4;
        for (auto* section : { &stereo, &alone[0], &alone[1] })
            section->setTargets (s, block == 0);
        float* channels[2] = { both.data(), both.data() + upBlock };
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < upBlock; ++k)
            {
                // Time is counted from the first block, so neither sine jumps at a block edge.
                const double t = (block * upBlock + k) / (rate * factor);
                const double parted = block >= partingBlock && block < rejoiningBlock && ch == 1 ? 0.3 * std::sin (twoPi * 523.0 * t) : 0.0;
                channels[ch][k] = (float) (0.9 * std::sin (twoPi * 196.0 * t) + parted);
            }
        std::vector<float> expected[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            // The stand-alone sections get copies, and get them before the stereo section
            // overwrites the channels.
            std::copy_n (channels[ch], upBlock, single.begin());
            float* one[1] = { single.data() };
            juce::dsp::AudioBlock<float> mono (one, 1, (size_t) upBlock);
            alone[ch].process (mono);
            expected[ch] = single;
        }
        juce::dsp::AudioBlock<float> audio (channels, 2, (size_t) upBlock);
        stereo.process (audio);
        // The samples must be equal to the last bit, so a shortcut for equal channels may not
        // change the result at all. ASSERT stops the test at the first difference.
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < upBlock; ++k)
                ASSERT_EQ (channels[ch][k], expected[ch][(size_t) k]) << "block " << block << " channel " << ch << " sample " << k;
    }
}

TEST (AmpRoads, CircuitPathAmpChangeRampsTheWeightsAtTheBaseRate)
{
    auto chain = makeChain();
    RigSettings s = neutral();
    s.amp = 0;
    juce::AudioBuffer<float> buffer = sine (196.0, 0.3f, blockSize);
    chain->processFallbackAmp (pedalModels(), emptyBoard(), buffer, s, 0);
    EXPECT_EQ (chain->getValveAmp().getVariantWeight (0), 1.0f); // snapped on the first call
    EXPECT_FALSE (chain->isResetPending());

    s.amp = 1;
    for (int block = 0; block < 15; ++block) // 1920 samples, 40 ms
    {
        // The last call left its output in the buffer, so the tone is written anew for each block.
        buffer = sine (196.0, 0.3f, blockSize);
        chain->processFallbackAmp (pedalModels(), emptyBoard(), buffer, s, 0);
        // One block moves the weight by 128 / 1920, about 0.067, and the fifteenth brings it to 1.
        // A ramp counted in oversampled samples would get there too early.
        const float expected = (float) ((block + 1) * blockSize) / 1920.0f;
        EXPECT_NEAR (chain->getValveAmp().getVariantWeight (1), expected, 1e-4f) << block;
        EXPECT_NEAR (chain->getValveAmp().getVariantWeight (0), 1.0f - expected, 1e-4f) << block;
    }
}

TEST (AmpRoads, AmpOffTakesTheCleanOrTheCircuitRoad)
{
    struct Case
    {
        const char* name;
        float cleanGain, cleanLowpass;
        bool cabOn;
        double hz;
        double expectedDb; // NaN: the cabinet's own gain at hz
        double toleranceDb;
    };
    // The high cut is the bilinear second-order low-pass: |H|^2 = 1 / (1 + (tan(pi f/fs) / tan(pi fc/fs))^4).
    const auto lowPassDb = [] (double f, double fc)
    {
        // For 6000 Hz and a cut at 1500 Hz, r is about 4.2 and the loss about 25 dB, so the second
        // clean case expects about -13 dB.
        const double r = std::tan (3.141592653589793 * f / rate) / std::tan (3.141592653589793 * fc / rate);
        return -10.0 * std::log10 (1.0 + std::pow (r, 4.0));
    };
    // The input (30 Hz) and post-amp (25 Hz) high-passes, both of that family.
    const auto highPassesDb = [] (double f)
    {
        double db = 0.0;
        for (double fc : { 30.0, 25.0 })
        {
            // At 60 Hz the two filters take about 0.26 and 0.13 dB, together about 0.4 dB, which
            // is more than that case's tolerance of 0.1.
            const double r = std::tan (3.141592653589793 * f / rate) / std::tan (3.141592653589793 * fc / rate);
            db -= 10.0 * std::log10 (1.0 + std::pow (r, -4.0));
        }
        return db;
    };
    // With the amp off, a clean gain other than 0 takes the clean road and 0 takes the circuit
    // road. The fourth case sets a high cut of 1500 Hz that the circuit road must ignore: applied,
    // it would cost about 0.8 dB at 1000 Hz, well over the tolerance.
    const Case cases[] = {
        { "clean road: +12 dB", 12.0f, 8000.0f, false, 1000.0, 12.0 + lowPassDb (1000.0, 8000.0), 0.15 },
        { "clean road: high cut", 12.0f, 1500.0f, false, 6000.0, 12.0 + lowPassDb (6000.0, 1500.0), 0.3 },
        { "clean road without high cut", 12.0f, 0.0f, false, 6000.0, 12.0, 0.15 },
        { "circuit road, amp faded out", 0.0f, 1500.0f, false, 1000.0, 0.0, 0.15 },
        { "circuit road, amp faded out, low end", 0.0f, 0.0f, false, 60.0, highPassesDb (60.0), 0.1 },
        { "circuit road through the cabinet", 0.0f, 0.0f, true, 1000.0, NAN, 0.3 },
    };
    constexpr float amplitude = 0.25f;
    for (const auto& c : cases)
    {
        RigSettings s = neutral();
        s.ampOn = false;
        s.amp = 0;
        s.cleanGain = c.cleanGain;
        s.cleanLowpass = c.cleanLowpass;
        s.cabOn = c.cabOn;
        auto chain = makeChain();
        const auto out = runBlocks (sine (c.hz, amplitude, 9600), fallbackAmp (*chain), [&] (int) { return s; });
        double expected = c.expectedDb;
        // NaN is unequal even to itself, so the marker needs isnan. The expected gain is then
        // measured through the cabinet alone, on a chain of its own.
        if (std::isnan (expected))
        {
            auto cabinetOnly = makeChain();
            const auto cab = runBlocks (sine (c.hz, amplitude, 9600), [&] (juce::AudioBuffer<float>& b, const RigSettings& t)
                                        { cabinetOnly->processCabinet (b, t); }, [&] (int) { return s; });
            expected = toneGainDb (cab, c.hz, amplitude);
        }
        EXPECT_NEAR (toneGainDb (out, c.hz, amplitude), expected, c.toleranceDb) << c.name;
    }

    // With the amp on, the same circuit road is distorted: the valves are really faded out above.
    RigSettings on = neutral();
    on.amp = 0;
    on.drive = 1.0f;
    auto chain = makeChain();
    const auto out = runBlocks (sine (1000.0, amplitude, 9600), fallbackAmp (*chain), [&] (int) { return on; });
    const auto* tail = out.getReadPointer (0, 4800);
    // Drive at full must give a third harmonic above 1 % of the fundamental.
    EXPECT_GT (spectrumProbe::toneAmplitude (tail, 4800, 3000.0, rate),
               0.01 * spectrumProbe::toneAmplitude (tail, 4800, 1000.0, rate));
}

TEST (AmpRoads, LegacyWahPedalOpensTheCircuitPathWah)
{
    struct Case
    {
        bool wahOn, pedalOn;
        int pedal;
        double expectedDb;
    };
    // Position 0.5 puts the +17 dB peak at 350 * (2200 / 350)^0.5 Hz.
    const double peakHz = 350.0 * std::sqrt (2200.0 / 350.0);
    // The wah opens by its own switch or by pedal 3 while the pedal is on. Pedal 3 switched off,
    // or another pedal switched on, must leave the level unchanged.
    const Case cases[] = { { false, true, 3, 17.0 }, { true, false, 0, 17.0 }, { false, false, 3, 0.0 }, { false, true, 0, 0.0 } };
    for (const auto& c : cases)
    {
        RigSettings s = neutral();
        s.wahOn = c.wahOn;
        s.pedalOn = c.pedalOn;
        s.pedal = c.pedal;
        s.wahPosition = 0.5f;
        s.ampOn = false; // circuit road with the valves out: only the wah shapes the tone
        auto chain = makeChain();
        // The amplitude is small because the peak raises it about sevenfold, to roughly 0.14.
        const auto out = runBlocks (sine (peakHz, 0.02f, 9600), fallbackAmp (*chain), [&] (int) { return s; });
        EXPECT_NEAR (toneGainDb (out, peakHz, 0.02), c.expectedDb, 0.3)
            << "wahOn " << c.wahOn << " pedalOn " << c.pedalOn << " pedal " << c.pedal;
    }
}

TEST (AmpRoads, CircuitPathZeroesNonFiniteInputAndClampsToEight)
{
    RigSettings s = neutral();
    s.amp = 0;
    s.input = 20.0f; // x10, so 1.0 goes in as 10 and must be held at 8
    const auto run = [&] (const std::vector<float>& samples)
    {
        // A new chain for each run, so that two runs can differ only through their samples.
        auto chain = makeChain();
        juce::AudioBuffer<float> buffer (2, 4 * blockSize);
        // The samples given fill only the start of the buffer. The rest must be zero, so that the
        // comparison also covers how the circuit rings out over four blocks.
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < samples.size(); ++i)
                buffer.setSample (ch, (int) i, samples[i]);
        return runBlocks (buffer, [&] (juce::AudioBuffer<float>& b, const RigSettings& t) { chain->processAmpPath (b, t, false); },
                          [&] (int) { return s; });
    };
    const auto maxDifference = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float d = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                EXPECT_TRUE (std::isfinite (a.getSample (ch, i)));
                d = std::max (d, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
            }
        return d;
    };

    const float inf = std::numeric_limits<float>::infinity();
    // A single NaN or infinity let into a filter's state would spoil all samples after it. The
    // output must therefore be finite and equal to that of a signal with zeros in those places.
    const auto broken = run ({ 0.1f, NAN, -0.1f, inf, 0.05f, -inf, 0.1f });
    const auto zeroed = run ({ 0.1f, 0.0f, -0.1f, 0.0f, 0.05f, 0.0f, 0.1f });
    EXPECT_EQ (maxDifference (broken, zeroed), 0.0f);
    // Two silent outputs would be equal as well, so the signal must really come through.
    EXPECT_GT (zeroed.getMagnitude (0, 4 * blockSize), 0.0f);

    const auto over = run ({ 1.0f, -1.0f, 1.0f, 1.0f });
    const auto atLimit = run ({ 0.8f, -0.8f, 0.8f, 0.8f });
    // 0.7 goes in as 7, under the limit, and must sound different from 8. This shows that the
    // equality of 10 and 8 comes from the clamp and not from valves that are already saturated.
    const auto below = run ({ 0.7f, -0.7f, 0.7f, 0.7f });
    EXPECT_EQ (maxDifference (over, atLimit), 0.0f);
    EXPECT_GT (maxDifference (below, atLimit), 1e-4f);
}

TEST (AmpRoads, LegacyPedalNeuralModelRunsForDrivePedalsOnly)
{
    for (int pedal = 0; pedal < 8; ++pedal)
        for (bool pedalOn : { true, false })
        {
            RigSettings s = neutral();
            s.pedal = pedal;
            s.pedalOn = pedalOn;
            s.pedalDrive = 0.8f;
            // Both chains start from the same state and get the same input. One runs the whole
            // pedal stage with the models, the other the legacy pedal slot alone, so a difference
            // can only come from what the first adds.
            auto withModels = makeChain();
            auto slotOnly = makeChain();
            const auto input = sine (220.0, 0.3f, 4 * blockSize);
            const auto out = runBlocks (input, [&] (juce::AudioBuffer<float>& b, const RigSettings& t)
                                        { withModels->processPedals (pedalModels(), emptyBoard(), b, t, 0); },
                                        [&] (int) { return s; });
            const auto legacy = runBlocks (input, [&] (juce::AudioBuffer<float>& b, const RigSettings& t)
                                           { slotOnly->processPedal (b, t); }, [&] (int) { return s; });
            float difference = 0.0f;
            for (int i = 0; i < out.getNumSamples(); ++i)
                difference = std::max (difference, std::abs (out.getSample (0, i) - legacy.getSample (0, i)));
            // Only pedals 1, 4 and 5 have a model to run, and only while the pedal is on. In the
            // other cases the two chains must agree exactly.
            const bool modelExpected = pedalOn && (pedal == 1 || pedal == 4 || pedal == 5);
            if (modelExpected)
                EXPECT_GT (difference, 1e-3f) << "pedal " << pedal;
            else
                EXPECT_EQ (difference, 0.0f) << "pedal " << pedal << " on " << pedalOn;
        }
}

TEST (AmpRoads, ToneResetFadesThePostEffectsInOnce)
{
    auto chain = makeChain();
    RigSettings s;
    const MatchEqTable table {};
    // Counts the zero samples at the start of 30 blocks, 80 ms in all, and stops for good at the
    // first sample that is not zero. The input is a constant 0.3, so an exact 0 means that the
    // output is muted. s is captured by reference, so a tone set between calls takes effect.
    const auto silentSamples = [&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        int silent = 0;
        bool stillSilent = true;
        for (int block = 0; block < 30; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.3f);
            // Called before each block with settings that mostly have not changed: only a new tone
            // may start the fade, or the sound would stay muted.
            chain->resetOnToneChange (s);
            chain->processPostEffects (buffer, s, table, false);
            for (int i = 0; i < blockSize && stillSilent; ++i)
                if (buffer.getSample (0, i) == 0.0f)
                    ++silent;
                else
                    stillSilent = false;
        }
        return silent;
    };
    EXPECT_EQ (silentSamples(), 0); // no fade after preparation
    s.diFitTone = 3;
    // 2400 samples end in the middle of a block, after 18 whole blocks and 96 samples, so the mute
    // is counted in samples and not in blocks.
    EXPECT_EQ (silentSamples(), 2400); // 50 ms of silence, then the fade-in
    EXPECT_EQ (silentSamples(), 0); // the same tone again: nothing
}

TEST (AmpRoads, NothingAllocatesAfterPrepare)
{
    auto chain = makeChain();
    auto models = std::make_unique<ModelBank> (true);
    models->prepare (rate, blockSize);
    auto board = std::make_unique<PedalBoard>();
    preparePedalBoard (*board, rate, blockSize);
    const MatchEqTable table {};
    juce::AudioBuffer<float> buffer (2, blockSize);
    // The generator, the buffers and the settings are made before the counting starts, so that
    // only the processing is counted.
    juce::Random random (7);

    RigSettings s;
    s.gateOn = true;
    s.pedal = 1;
    s.boardSlots[0].type = 2;
    s.boardSlots[1].type = 7;
    const long allocations = allocationCounter::countDuring ([&]
    {
        // Over 120 blocks the settings reach each road: the amp on, the circuit road with the amp
        // off in blocks 30 to 39, and the clean road in blocks 70 to 79. The amp changes every 20
        // blocks, which leaves time for the 15-block fade, and the tone changes at blocks 50 and
        // 100.
        for (int block = 0; block < 120; ++block)
        {
            s.amp = (block / 20) % 3; // amp changes cross-fade variants
            s.ampOn = block % 40 < 30;
            s.cleanGain = block % 80 < 40 ? 0.0f : 6.0f;
            s.diFitTone = block / 50;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.4f * (random.nextFloat() - 0.5f));
            chain->resetOnToneChange (s);
            chain->processFallbackAmp (*models, *board, buffer, s, 0);
            chain->processPostEffects (buffer, s, table, true);
        }
    });
    // Where allocations cannot be counted, the run is still made but the number is not checked.
    if (allocationCounter::available)
    {
        EXPECT_EQ (allocations, 0);
    }
    // The tone change at block 100 mutes 2400 samples, up to block 118, so the last block must
    // carry sound again.
    EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
}
