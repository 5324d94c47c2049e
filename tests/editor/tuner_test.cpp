/*
 * Feeds synthetic string tones to the editor's tuner card and checks the note, cents, verdict and
 * needle colour it shows, then calls the pitch detector directly with input it must refuse. play()
 * sends samples through the processor in blocks and a following tick() lets the card take them in,
 * so a check of a new tone needs both, in that order. The tuner tab has to be open first, since a
 * closed tuner does not listen. Phases and noise seeds are fixed, so the tones are the same on
 * each run.
 */
#include "editor/Palette.h"
#include "support/EditorFixture.h"

#include <cmath>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586;

// A plucked string: a fundamental with falling harmonics and a little white noise.
std::vector<float> stringTone (double hz, double rate, int count, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.02f, 0.02f);
    // These add up to 0.73, so with the noise no sample goes beyond 0.75.
    const double harmonics[] { 0.35, 0.18, 0.1, 0.06, 0.04 };
    std::vector<float> samples ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        double x = 0.0;
        for (int h = 0; h < 5; ++h)
            x += harmonics[h] * std::sin (twoPi * hz * (h + 1) * i / rate + 0.7 * h);
        samples[(size_t) i] = (float) x + noise (random);
    }
    return samples;
}

// MIDI note 69 is the A at 440 Hz and 100 cents make a semitone: pitch (57, 0) lies twelve
// semitones lower, at 220 Hz.
double pitch (int midiNote, double cents) { return 440.0 * std::pow (2.0, (midiNote - 69 + cents / 100.0) / 12.0); }
} // namespace

// The tuner reads the processor's input ring through its copying call: the tones go in through
// the audio road and the card shows what the detector and its smoothing make of them.
class Tuner : public EditorFixture
{
protected:
    void play (const std::vector<float>& samples, double rate)
    {
        // preparedRate starts at 0, so the first call prepares the processor. Later calls at the
        // same rate skip this and carry on from its present state.
        if (rate != preparedRate)
        {
            // As the host's player does it: the rate first, then the preparation.
            processor.setRateAndBufferSizeDetails (rate, 512);
            processor.prepareToPlay (rate, 512);
            preparedRate = rate;
        }
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        // Only whole blocks go in and a shorter remainder is dropped. The 8192 samples used by the
        // tests make exactly 16 blocks.
        for (size_t start = 0; start + 512 <= samples.size(); start += 512)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, samples.data() + start, 512);
            processor.processBlock (block, midi);
        }
    }
    void silence (double rate) { play (std::vector<float> (8192, 0.0f), rate); }

    juce::Colour needleColour()
    {
        auto& card = editor->tunerCard;
        const auto image = card.createComponentSnapshot (card.getLocalBounds(), true, 1.0f);
        const float d = (float) card.getWidth() - 68.0f;
        // The scale from -50 to +50 cents spans the card's width less 34 pixels at each side, so 0
        // cents lies in the middle. Cents outside the scale are held at its ends.
        const int x = juce::roundToInt (34.0f + (juce::jlimit (-50.0f, 50.0f, card.cents) + 50.0f) / 100.0f * d);
        return image.getPixelAt (x, 200);
    }

    double preparedRate = 0.0;
};

TEST_F (Tuner, TonesShowTheirNoteAndCentsAndSilenceTheIdleText)
{
    struct ToneCase
    {
        const char* what;
        int midiNote; // played, with the cents below
        double cents, rate;
        const char* note; // shown, with its octave
        int octave;
        const char* verdict;
    };
    // The cases close to the verdict's limit matter most: -4 and +3 cents still read as in tune,
    // +7 and -8 do not.
    const ToneCase cases[] {
        { "low E", 40, 0.0, 48000.0, "E", 2, "IN TUNE" },
        { "low E flat", 40, -10.0, 48000.0, "E", 2, "FLAT  -10 c" },
        { "A string sharp", 45, 7.0, 48000.0, "A", 2, "SHARP  +7 c" },
        { "D string just in tune", 50, -4.0, 48000.0, "D", 3, "IN TUNE" },
        { "G string flat", 55, -22.0, 48000.0, "G", 3, "FLAT  -22 c" },
        { "B string sharp", 59, 12.0, 48000.0, "B", 3, "SHARP  +12 c" },
        { "high E", 64, 3.0, 48000.0, "E", 4, "IN TUNE" },
        { "A 440", 69, 0.0, 48000.0, "A", 4, "IN TUNE" },
        { "A 440 after a rate change", 69, 0.0, 44100.0, "A", 4, "IN TUNE" },
        { "a sharp between notes", 70, 45.0, 96000.0, "A#", 4, "SHARP  +45 c" },
        { "E5 fretted", 76, -8.0, 48000.0, "E", 5, "FLAT  -8 c" },
        // Above the 1,200 Hz range the first dip is at two periods: an octave low.
        { "E6 beyond the range", 88, 0.0, 48000.0, "E", 5, "IN TUNE" },
    };
    editor->setSection (3);
    click (editor->tunerTab);
    ASSERT_TRUE (editor->tunerCard.isVisible());
    const auto& card = editor->tunerCard;
    uint32_t seed = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        play (stringTone (pitch (c.midiNote, c.cents), c.rate, 8192, seed++), c.rate);
        tick();
        EXPECT_EQ (card.noteText(), c.note);
        // The octave comes from whole-number division: 40 / 12 is 3, less 1 gives octave 2, and
        // note 64 gives 4.
        EXPECT_EQ (card.note / 12 - 1, c.octave);
        // The last case is shown an octave below the played note, so its frequency cannot match.
        if (c.midiNote < 88)
        {
            EXPECT_NEAR (card.cents, c.cents, 1.0);
            EXPECT_NEAR (card.frequency, pitch (c.midiNote, card.cents), 0.01 * card.frequency);
        }
        EXPECT_EQ (card.verdictText(), c.verdict);
        EXPECT_EQ (needleColour(), card.inTune() ? Palette::accent : Palette::warm);

        // The note outlasts eight quiet ticks and goes on the ninth.
        silence (c.rate);
        for (int t = 0; t < 8; ++t)
            tick();
        EXPECT_EQ (card.noteText(), c.note);
        tick();
        EXPECT_EQ (card.noteText(), "--");
        EXPECT_EQ (card.frequencyText(), "Play a single string");
        EXPECT_EQ (card.verdictText(), "");
    }
}

TEST_F (Tuner, SmoothingFollowsSmallMovesAndJumpsAtOnce)
{
    editor->setSection (3);
    click (editor->tunerTab);
    const auto& card = editor->tunerCard;
    play (stringTone (pitch (57, 0.0), 48000.0, 8192, 7), 48000.0);
    tick();
    // The same note 20 cents higher: 0.4 * 20 puts the card at 8 cents after one tick.
    play (stringTone (pitch (57, 20.0), 48000.0, 8192, 8), 48000.0);
    tick();
    EXPECT_NEAR (card.cents, 8.0, 1.0) << "40 % of the way";
    play (stringTone (pitch (64, 0.0), 48000.0, 8192, 9), 48000.0);
    tick();
    EXPECT_EQ (card.noteText(), "E") << "more than half a semitone replaces the note";
    EXPECT_NEAR (card.cents, 0.0, 1.0);

    // Closed, the tuner does not listen: the note stays through any number of quiet ticks.
    click (editor->tunerTab);
    silence (48000.0);
    // An open tuner drops its note on the ninth quiet tick, so twelve would be enough to clear it.
    for (int t = 0; t < 12; ++t)
        tick();
    click (editor->tunerTab);
    EXPECT_EQ (card.noteText(), "E");
}

TEST (PitchDetector, FindsNothingWhereThereIsNothingToFind)
{
    const auto tone = stringTone (110.0, 48000.0, 4096, 3);
    auto quiet = tone;
    // The tone's RMS is about 0.29, so a fiftieth of it is about 0.006.
    for (auto& x : quiet)
        x *= 0.02f; // RMS below 0.01
    auto broken = tone;
    broken[100] = std::numeric_limits<float>::quiet_NaN();
    const auto low = stringTone (50.0, 48000.0, 4096, 4);
    struct Case
    {
        const char* what;
        const std::vector<float>* samples;
        int count;
        double rate;
    };
    // At 768 kHz one period of 1,200 Hz takes 640 samples, more than the 512 given. At 48 kHz a
    // period of 50 Hz takes 960 samples, while 60 Hz, the lowest in range, takes 800.
    const Case cases[] {
        { "too few samples", &tone, 511, 48000.0 },
        { "quieter than RMS 0.01", &quiet, 4096, 48000.0 },
        { "a sample that is not a number", &broken, 4096, 48000.0 },
        { "no sample rate yet", &tone, 4096, 0.0 },
        { "a rate that is not a number", &tone, 4096, std::numeric_limits<double>::quiet_NaN() },
        { "a rate so high the range lies beyond the window", &tone, 512, 768000.0 },
        { "below 60 Hz", &low, 4096, 48000.0 },
    };
    editorCards::PitchDetector detector;
    for (const auto& c : cases)
    {
        // Starting at -1 shows that the detector itself writes the 0 when it refuses.
        float confidence = -1.0f;
        EXPECT_EQ (detector.detectPitch (c.samples->data(), c.count, c.rate, confidence), 0.0f) << c.what;
        EXPECT_EQ (confidence, 0.0f) << c.what;
    }
    // The same detector object must still find a proper tone after all the refusals.
    float confidence = 0.0f;
    EXPECT_NEAR (detector.detectPitch (tone.data(), 4096, 48000.0, confidence), 110.0f, 0.2f);
    EXPECT_GT (confidence, 0.6f);
}
