/*
 * Checks a block-based pitch shifter with sines, noise, silence and unusable input, looking at
 * pitch, level, purity, channel handling and allocation. Most tests fill a buffer, run it in place
 * through a helper that cuts it into blocks of 128, and then either measure channel 0 or compare
 * samples exactly. Pitch measurements leave out the first 0.2 s so that the output can settle. The
 * exact comparisons between shifters rely on equal preparation and equal input giving equal
 * output.
 */
#include "engine/pitch/PitchShifter.h"

#include "support/AllocationCounter.h"
#include "support/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
constexpr double pi = 3.14159265358979323846;

juce::AudioBuffer<float> sineBuffer (int channels, int samples, double hz, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * (float) std::sin (2.0 * pi * hz * i / rate));
    return b;
}

// Runs the shifter over the whole buffer in audio-sized blocks.
void shiftInBlocks (PitchShifter& shifter, juce::AudioBuffer<float>& buffer, float semitones)
{
    // One block buffer serves the whole run. The last block may be short, so n is passed
    // separately, and samples beyond it are left over from the block before.
    juce::AudioBuffer<float> block (buffer.getNumChannels(), blockSize);
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, buffer.getNumSamples() - start);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, buffer, ch, start, n);
        shifter.process (block, n, semitones);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, start, block, ch, 0, n);
    }
}

// What the spectrum probe measures on channel 0 from `start` to the end.
struct ToneReading
{
    double peakHz, peakAmplitude, rms;
    double amplitudeAt (double hz) const;
    // A copy of its own, so amplitudeAt still works after the measured buffer has changed or gone.
    std::vector<float> signal;
};

double ToneReading::amplitudeAt (double hz) const
{
    return spectrumProbe::toneAmplitude (signal.data(), signal.size(), hz, rate);
}

// start must lie below the buffer's length. The peak is searched between 50 and 5000 Hz only, and
// the amplitude is taken at the peak found, not at the pitch a test expects.
ToneReading readTone (const juce::AudioBuffer<float>& b, int start)
{
    ToneReading t;
    t.signal.assign (b.getReadPointer (0) + start, b.getReadPointer (0) + b.getNumSamples());
    t.peakHz = spectrumProbe::dominantFrequency (t.signal, rate, 50.0, 5000.0);
    t.peakAmplitude = t.amplitudeAt (t.peakHz);
    t.rms = spectrumProbe::rms (t.signal.data(), t.signal.size());
    return t;
}
} // namespace

TEST (PitchShifter, SizesItsGrainSearchAndHistoryForTheRate)
{
    PitchShifter shifter;
    shifter.prepare (48000.0);
    // The grain lasts 35 ms, as 0.035 * 48000 = 1680, and the ring of 8192 samples holds more than
    // four of them.
    EXPECT_EQ (shifter.getGrainLength(), 1680);
    EXPECT_EQ (shifter.getSearchRange(), 533);
    EXPECT_EQ (shifter.getCorrelationWindow(), 288);
    EXPECT_EQ (shifter.getRingSize(), 8192);

    // Unusable rates are held to the supported range instead of sizing from garbage.
    shifter.prepare (std::numeric_limits<double>::quiet_NaN());
    // NaN falls back to the 48 kHz sizes, while other rates go to the nearest limit: 1e12 is held
    // to 768 kHz, and 0 to 8 kHz, as 0.035 * 8000 = 280.
    EXPECT_EQ (shifter.getGrainLength(), 1680);
    shifter.prepare (1e12);
    EXPECT_EQ (shifter.getGrainLength(), (int) (0.035 * 768000.0));
    shifter.prepare (0.0);
    EXPECT_EQ (shifter.getGrainLength(), 280);
}

TEST (PitchShifter, MovesASineByTheSemitoneRatio)
{
    struct Case
    {
        float semitones;
        double inputHz, expectedHz;
    };
    // The ratio is 2^(semitones / 12): 7 semitones take 300 Hz to about 449.5 Hz, and -5 take 523
    // Hz to about 391.8 Hz.
    for (const Case c : { Case { 12.0f, 440.0, 880.0 }, Case { -12.0f, 440.0, 220.0 }, Case { 0.0f, 440.0, 440.0 },
                          Case { 7.0f, 300.0, 300.0 * 1.4983070768766815 }, Case { -5.0f, 523.0, 523.0 * 0.7491535384383408 } })
    {
        SCOPED_TRACE (testing::Message() << c.semitones << " semitones on " << c.inputHz << " Hz");
        PitchShifter shifter;
        shifter.prepare (rate);
        auto buffer = sineBuffer (2, (int) (1.7 * rate), c.inputHz);
        shiftInBlocks (shifter, buffer, c.semitones);

        const auto tone = readTone (buffer, (int) (0.2 * rate));
        EXPECT_NEAR (tone.peakHz, c.expectedHz, 1.0); // within 4 cents
        // A sine of amplitude 0.5 has an RMS of about 0.354, so the shift must keep the level. Its
        // mean power is the amplitude squared over 2, which the next check compares with the
        // total.
        EXPECT_NEAR (tone.rms, 0.5 / std::sqrt (2.0), 0.05);
        // A clean tone, not a smear of splices: nearly all the energy is in the one sine.
        EXPECT_GT (tone.peakAmplitude * tone.peakAmplitude / 2.0, 0.97 * tone.rms * tone.rms);
        // With 0 semitones the old pitch is also the wanted one, so there is nothing to rule out.
        if (c.semitones != 0.0f)
        {
            EXPECT_LT (tone.amplitudeAt (c.inputHz), 0.01 * tone.peakAmplitude); // nothing left at the old pitch
        }

        // Both channels got the same input, so any difference would mean that they were spliced at
        // different places.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << "sample " << i;
    }
}

TEST (PitchShifter, ZeroSemitonesIsTheInputShortlyDelayed)
{
    PitchShifter shifter;
    shifter.prepare (rate);
    const auto input = sineBuffer (1, (int) rate, 220.0);
    auto buffer = input;
    shiftInBlocks (shifter, buffer, 0.0f);

    // Best-matching lag within the search range: the waveform comes back nearly intact.
    const int start = (int) (0.2 * rate);
    double best = -1.0;
    // The lags run to 539, just past the search range of 533 at this rate. start is 9600, so i -
    // lag stays inside the input.
    for (int lag = 0; lag < 540; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = start; i < input.getNumSamples(); ++i)
        {
            const double x = input.getSample (0, i - lag), y = buffer.getSample (0, i);
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        // Dividing by the energy of both signals takes out their level, so only the shape of the
        // waves is compared; 1 is a perfect match.
        best = std::max (best, xy / std::sqrt (xx * yy));
    }
    EXPECT_GT (best, 0.999);
}

TEST (PitchShifter, SilenceStaysSilent)
{
    for (float semitones : { -12.0f, 0.0f, 5.0f, 12.0f })
    {
        PitchShifter shifter;
        shifter.prepare (rate);
        juce::AudioBuffer<float> buffer (2, (int) (0.5 * rate));
        buffer.clear();
        shiftInBlocks (shifter, buffer, semitones);
        // The zeros must be exact. A division by the zero energy of silence would give NaN, which
        // fails here too.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << semitones << " semitones, sample " << i;
    }
}

TEST (PitchShifter, UnpreparedShifterLeavesTheBufferUntouched)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, dist (rng));
    const juce::AudioBuffer<float> original (buffer);

    PitchShifter shifter;
    // An octave up would plainly change noise, so equal samples show that the call does nothing
    // before prepare.
    shifter.process (buffer, blockSize, 12.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

TEST (PitchShifter, ShiftsOnlyTheFirstTwoChannels)
{
    PitchShifter mono, triple;
    mono.prepare (rate);
    triple.prepare (rate);
    auto one = sineBuffer (1, (int) rate, 440.0);
    auto three = sineBuffer (3, (int) rate, 440.0);
    const auto untouched = three;
    shiftInBlocks (mono, one, 12.0f);
    shiftInBlocks (triple, three, 12.0f);

    EXPECT_NEAR (readTone (one, (int) (0.2 * rate)).peakHz, 880.0, 1.0);
    for (int i = 0; i < three.getNumSamples(); ++i)
    {
        // Channel 0 must match the mono run exactly, so the number of channels may not affect how
        // grains are joined. The third channel has to pass through unshifted and undelayed.
        ASSERT_EQ (three.getSample (0, i), one.getSample (0, i));
        ASSERT_EQ (three.getSample (2, i), untouched.getSample (2, i));
    }
}

TEST (PitchShifter, BadInputDoesNotPoisonTheHistory)
{
    PitchShifter shifter;
    shifter.prepare (rate);
    auto buffer = sineBuffer (2, (int) (0.5 * rate), 440.0);
    // The bad samples sit in different channels and in different blocks, 7 and 15 counted from 0.
    // The buffer runs on to 24000 samples, which gives a value kept in the history time to come
    // out again.
    buffer.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 2000, std::numeric_limits<float>::infinity());
    shiftInBlocks (shifter, buffer, std::numeric_limits<float>::quiet_NaN()); // treated as 0 semitones
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "channel " << ch << " sample " << i;
}

TEST (PitchShifter, ShiftsBeyondAnOctaveAreHeldAtTheOctave)
{
    // The history is sized for ratios 0.5..2; a wider request would read overwritten samples.
    for (float semitones : { 30.0f, -30.0f })
    {
        PitchShifter wide, octave;
        wide.prepare (rate);
        octave.prepare (rate);
        auto a = sineBuffer (1, (int) (0.3 * rate), 440.0);
        auto b = a;
        shiftInBlocks (wide, a, semitones);
        // 30 semitones would be a ratio of 2^2.5, about 5.7, and -30 about 0.18. Both must give
        // exactly the octave's output.
        shiftInBlocks (octave, b, semitones > 0 ? 12.0f : -12.0f);
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << semitones << " semitones, sample " << i;
    }
}

TEST (PitchShifter, ProcessingAllocatesNothing)
{
    PitchShifter shifter;
    shifter.prepare (rate);
    auto buffer = sineBuffer (2, blockSize, 440.0);
    // Integer division steps the shift from -5 to 4, one semitone every 20 blocks. The 200 blocks
    // make 25600 samples, over 15 grain lengths of 1680. The buffer is fed its own output again,
    // which does not matter for counting.
    const long allocations = allocationCounter::countDuring ([&] {
        // Enough blocks for many grain restarts, with semitone changes in between.
        for (int b = 0; b < 200; ++b)
            shifter.process (buffer, blockSize, (float) (b / 20 - 5));
        // Counted as well, so a reset has to clear the state without allocating.
        shifter.reset();
    });
    EXPECT_EQ (allocations, 0);
}
