/*
 * Checks the processor object through its public face: bus layouts, parameter reads, status text,
 * curves, metronome and match display. Most tests write plain values with setPlain, or set public
 * members such as ampMode and currentTone, then look at what the processor derives from them. The
 * settings tests go through capture, whose record also feeds toneControlsSignature, so a change in
 * how parameters are captured can move signatures too. Amp mode is a member and not a parameter,
 * and several results depend on it together with the parameters.
 */
#include "support/ProcessorFixture.h"

using Set = juce::AudioChannelSet;

TEST_F (ProcessorFixture, BusesLayoutsAcceptMonoOrStereoOnly)
{
    struct Case
    {
        std::vector<Set> inputs, outputs;
        bool supported;
    };
    // An empty input list stands for a layout without an input bus, which must be refused even
    // though its stereo output is fine. The last two rows each break one side only, so a check
    // that looks at just inputs or just outputs fails here.
    const std::vector<Case> cases {
        { { Set::mono() }, { Set::stereo() }, true },
        { { Set::stereo() }, { Set::stereo() }, true },
        { { Set::stereo() }, { Set::mono() }, true },
        { {}, { Set::stereo() }, false },
        { { Set::stereo() }, { Set::create5point1() }, false },
        { { Set::quadraphonic() }, { Set::stereo() }, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.addArray (c.inputs.data(), (int) c.inputs.size());
        layout.outputBuses.addArray (c.outputs.data(), (int) c.outputs.size());
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.supported)
            << layout.getMainInputChannels() << " in, " << layout.getMainOutputChannels() << " out";
    }
}

TEST_F (ProcessorFixture, FrameworkFacts)
{
    EXPECT_EQ (processor->getName(), "Vevudurur");
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), 8.0);
    // There is one program, so -1, 1 and 99 are out of range; the name must come back the same for
    // them as for 0.
    for (int index : { -1, 0, 1, 99 })
        EXPECT_EQ (processor->getProgramName (index), "Default");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
}

TEST_F (ProcessorFixture, StatusTextIsReplacedAndCopied)
{
    processor->setStatusText ("one");
    const auto copy = processor->getStatusText();
    processor->setStatusText ("two");
    EXPECT_EQ (copy, "one");
    EXPECT_EQ (processor->getStatusText(), "two");
}

TEST_F (ProcessorFixture, ParameterValuesArePlain)
{
    setPlain ("output", -20.0f);
    setPlain ("amp", 6.0f);
    EXPECT_NEAR (processor->getParameterValue ("output"), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ (processor->getParameterValue ("amp"), 6.0f);
}

// Board numbers in parameter ids run two ahead of the slot index: board5 lands in boardSlots[3].
// The type of micB is not written here, so the 8 comes from what capture gives on its own.
TEST_F (ProcessorFixture, CaptureReadsParametersAndDerivesCabinetAndStudio)
{
    setPlain ("drive", 0.25f);
    setPlain ("board5Type", 3.0f);
    setPlain ("board5Attack", 22.0f);
    setPlain ("micBOn", 1.0f);
    setPlain ("gEq4000", -6.0f);
    auto s = capture();
    EXPECT_NEAR (s.drive, 0.25f, 1e-3f);
    EXPECT_EQ (s.boardSlots[3].type, 3);
    EXPECT_NEAR (s.boardSlots[3].attack, 22.0f, 1e-3f);
    EXPECT_TRUE (s.micB.on);
    EXPECT_EQ (s.micB.type, 8);
    EXPECT_NEAR (s.gEq[7], -6.0f, 1e-3f);
    EXPECT_TRUE (s.chorusOn == false); // parameter default, not the record's

    // The "full rig" amps carry their own cabinet; the studio needs amp mode and a cabinet.
    setPlain ("cabMicMode", 1.0f);
    processor->ampMode = true;
    for (int amp = 0; amp < 9; ++amp)
    {
        setPlain ("amp", (float) amp);
        s = capture();
        // Amps 2, 5 and 6 switch the captured cabinet off, and the studio with it, although the
        // cabMicMode parameter stays at 1. The other six keep both on.
        const bool fullRig = amp == 2 || amp == 5 || amp == 6;
        EXPECT_EQ (s.cabOn, ! fullRig) << amp;
        EXPECT_EQ (s.cabMicMode, ! fullRig) << amp;
    }
    processor->ampMode = false;
    EXPECT_FALSE (capture().cabMicMode);
}

TEST_F (ProcessorFixture, SignatureFollowsToneControlsOnly)
{
    struct Case
    {
        const char* id;
        float value;
        bool changes;
    };
    // The pairs marked false must leave the signature alone. micAPosition is among them because
    // the studio is off on a fresh processor; the next test shows microphone fields counting once
    // it is on.
    const Case cases[] = {
        { "output", -3.0f, false }, { "gate", -40.0f, false }, { "delay", 0.5f, false },
        { "reverb", 0.7f, false }, { "amount", 0.2f, false }, { "link", 0.9f, false },
        { "mode", 2.0f, false }, { "gEq125", 6.0f, false }, { "eq750", -4.0f, false },
        { "chorusMix", 0.8f, false }, { "globalBpm", 90.0f, false }, { "synthLevel", 4.0f, false },
        { "micAPosition", 0.9f, false },
        { "bass", 0.9f, true }, { "drive", 0.1f, true }, { "amp", 4.0f, true }, { "input", 3.0f, true },
        { "board7Drive", 0.9f, true }, { "board12Type", 2.0f, true }, { "synthCutoff", 0.9f, true },
        { "cleanGain", 12.0f, true }, { "progressiveSoar", 1.0f, true }, { "wahOn", 1.0f, true },
    };
    for (const auto& c : cases)
    {
        // Builds the processor anew, so each case starts from the defaults and not from the values
        // left by the cases before it.
        SetUp();
        const double before = processor->toneControlsSignature (capture());
        setPlain (c.id, c.value);
        const double after = processor->toneControlsSignature (capture());
        EXPECT_EQ (before != after, c.changes) << c.id;
        // The bound is 2 to the power 52. Whole numbers below it fit a double exactly, so
        // signatures can be compared with == without rounding making two of them equal.
        EXPECT_LT (after, 4503599627370496.0) << "52-bit value";
        EXPECT_EQ (after, std::floor (after));
    }
}

TEST_F (ProcessorFixture, MicrophoneFieldsCountOnlyInTheStudio)
{
    processor->ampMode = true;
    setPlain ("amp", 1.0f); // an amp without a cabinet of its own
    setPlain ("cabMicMode", 1.0f);
    const double before = processor->toneControlsSignature (capture());
    setPlain ("micBPan", 20.0f);
    EXPECT_NE (processor->toneControlsSignature (capture()), before);

    setPlain ("cabMicMode", 0.0f);
    // A new baseline is needed, since leaving the studio may itself change the signature. From
    // here only the pan moves, from 20 to -20, and must not count.
    const double outside = processor->toneControlsSignature (capture());
    setPlain ("micBPan", -20.0f);
    EXPECT_EQ (processor->toneControlsSignature (capture()), outside);
}

TEST_F (ProcessorFixture, SignatureOfAFreshRecordIsTheDocumentedHash)
{
    // Independent FNV-1a over the default record's words, in the documented order.
    std::vector<float> words { 0, 0, 0, 0.65f, 1, 1, 0, 0, 1, 1, 1, 0.55f, 0.65f, 0.5f, 0.5f, 0.5f, 10, 0.5f, 0,
                               0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.45f, 0.5f, 0.5f, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                               0.8f, 0.5f, 0, 0.5f, 0.5f, 0.3f, 0.5f, 0.3f, 0.1f, 0.3f };
    // Each of the eleven board slots adds nine words, 99 in all, after the words of the main
    // record. Order matters to the hash, so a field added, dropped or moved in the record's
    // hashing changes the result.
    for (int k = 0; k < 11; ++k)
        words.insert (words.end(), { 0, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 10, 0.5f });
    uint64_t h = 0x14650fb0739d0383ull;
    for (float f : words)
    {
        uint32_t w;
        // The bits of the float are hashed, not its numeric value: 1.0f enters as 0x3f800000. Each
        // step takes a whole 32-bit word where the usual FNV-1a takes a byte.
        std::memcpy (&w, &f, 4);
        h ^= w;
        h *= 0x100000001b3ull;
    }
    EXPECT_EQ (processor->toneControlsSignature (RigSettings()), (double) (h & ((1ull << 52) - 1)));
}

TEST_F (ProcessorFixture, SynthSettingsFollowTheirParameters)
{
    setPlain ("synthLevel", 3.5f);
    setPlain ("synthSub", 0.0f);
    const auto s = processor->captureSynthSettings();
    EXPECT_NEAR (s.level, 3.5f, 1e-3f);
    EXPECT_FLOAT_EQ (s.sub, 0.0f);
    EXPECT_NEAR (s.square, 0.8f, 1e-6f);
}

TEST_F (ProcessorFixture, DiFitToneIsMarkedOnlyInSongMode)
{
    int diFitRow = -1, plainRow = -1;
    // Finds one row of each kind and stops once both are known. A row index left at -1 means the
    // tone list has none of that kind, which the asserts below catch before it is used as a tone.
    for (int tone = 0; tone < toneCount && (diFitRow < 0 || plainRow < 0); ++tone)
        (toneResourceId (tone).startsWith ("DIFit_") ? diFitRow : plainRow) = tone;
    ASSERT_GE (diFitRow, 0);
    ASSERT_GE (plainRow, 0);

    processor->currentTone = diFitRow;
    // The captured value is the row plus one, which leaves 0 free to mean no such tone: row 0
    // would be captured as 1.
    EXPECT_EQ (capture().diFitTone, diFitRow + 1);
    processor->ampMode = true;
    EXPECT_EQ (capture().diFitTone, 0);
    processor->ampMode = false;
    processor->currentTone = plainRow;
    EXPECT_EQ (capture().diFitTone, 0);
    EXPECT_LE (capture().levelCut, 0.0f);
}

TEST_F (ProcessorFixture, EffectiveTransposeAddsTheKnobAndClamps)
{
    processor->currentTone = 0;
    const int builtIn = getToneBuiltInTranspose (0);
    setPlain ("transpose", 3.0f);
    // The sum is clamped, not the knob alone: a built-in 11 with the knob at 3 gives 14, held to
    // 12.
    EXPECT_EQ (processor->getEffectiveTranspose(), juce::jlimit (-12, 12, builtIn + 3));
    processor->ampMode = true;
    setPlain ("transpose", -12.0f);
    // In amp mode the knob must stand alone. If a built-in 2 were still added, the result would be
    // -10.
    EXPECT_EQ (processor->getEffectiveTranspose(), -12);
}

TEST_F (ProcessorFixture, MetronomeFollowsItsParametersAndTheHostTempo)
{
    processor->metronome.prepare (48000.0);
    juce::AudioBuffer<float> block (2, 48000);
    // Each call runs the metronome on by one second of audio and returns the sample positions
    // where clicks begin, read from the left channel.
    const auto clickStarts = [&]
    {
        block.clear();
        processor->processMetronome (block);
        std::vector<int> starts;
        bool inClick = false;
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const bool sounding = block.getSample (0, i) != 0.0f;
            if (sounding && ! inClick)
                starts.push_back (i);
            // A click's waveform can pass through zero, so it counts as one click for at least 400
            // samples from its start. With a start at 0, a zero at sample 50 does not end it,
            // while a zero at 400 does. The inClick test comes before starts.back(), which must
            // not be called on an empty list.
            inClick = sounding || (inClick && i > 0 && starts.back() + 400 > i);
        }
        return starts;
    };

    EXPECT_TRUE (clickStarts().empty()) << "stopped metronome leaves the block untouched";

    setPlain ("metronomeOn", 1.0f);
    setPlain ("globalBpm", 120.0f);
    setPlain ("metronomeUnit", 1.0f); // quarter notes
    auto starts = clickStarts();
    ASSERT_GE (starts.size(), 2u);
    // 120 quarter notes a minute are two a second, so 48000 / 2 = 24000 samples apart.
    EXPECT_NEAR (starts[1] - starts[0], 24000, 2);

    processor->hostBpm = 60.0f; // the host's tempo wins
    // The request makes the next block begin on a beat, whatever phase the last call left, and
    // processing clears the flag.
    processor->metronomeResetRequested = true;
    starts = clickStarts();
    ASSERT_GE (starts.size(), 1u);
    EXPECT_EQ (starts[0], 0);
    EXPECT_FALSE (processor->metronomeResetRequested.load());
    // At 60 BPM the second click is due at sample 48000, one past the end of the block, so it is
    // checked only if rounding brings it inside.
    if (starts.size() > 1)
    {
        EXPECT_NEAR (starts[1] - starts[0], 48000, 2);
    }

    // A host tempo of 0 hands the tempo back to globalBpm. Four sixteenths to a beat of 24000
    // samples makes 6000.
    processor->hostBpm = 0.0f;
    setPlain ("metronomeUnit", 3.0f); // sixteenths at 120 BPM
    processor->metronomeResetRequested = true;
    starts = clickStarts();
    ASSERT_GE (starts.size(), 2u);
    EXPECT_NEAR (starts[1] - starts[0], 6000, 2);
}

TEST_F (ProcessorFixture, ProfileCurveInstallIgnoresInvalidCurves)
{
    ProfileCurve curve;
    curve.name = "reference";
    curve.linked.fill (1.0f);
    curve.valid = true;
    processor->installProfileCurve (curve);
    EXPECT_EQ (processor->getReferenceCurve().name, "reference");
    EXPECT_FALSE (processor->getLiveCurve().valid);

    // The valid flag is not set on this curve, so installing it must leave the earlier reference
    // in place.
    ProfileCurve invalid;
    invalid.name = "broken";
    processor->installProfileCurve (invalid);
    EXPECT_EQ (processor->getReferenceCurve().name, "reference");
}

TEST_F (ProcessorFixture, MatchDisplayFollowsModeLinkAndAmount)
{
    for (int b = 0; b < matchBandCount; ++b)
    {
        // The linked row varies from band to band while left and right are flat with opposite
        // signs, so the display shows which row it was drawn from.
        processor->matchTable[MatchEqTable::linkedRow][b] = 6.0f * std::sin ((float) b);
        processor->matchTable[MatchEqTable::leftRow][b] = 3.0f;
        processor->matchTable[MatchEqTable::rightRow][b] = -3.0f;
    }
    // The first 128 points are the left side, the next 128 the right.
    float display[256];

    setPlain ("mode", 1.0f); // linked: both sides show the linked row
    processor->getMatchEqDisplay (display);
    // Equal halves alone would also hold for an all-zero display, so at least one point must show
    // a real curve.
    bool anyNonZero = false;
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_FLOAT_EQ (display[i], display[128 + i]);
        anyNonZero = anyNonZero || std::abs (display[i]) > 0.1f;
    }
    EXPECT_TRUE (anyNonZero);

    setPlain ("mode", 2.0f); // unlinked with link 0: each side shows its own row
    setPlain ("link", 0.0f);
    processor->getMatchEqDisplay (display);
    EXPECT_GT (display[64], 1.0f);
    EXPECT_LT (display[128 + 64], -1.0f);

    // With no amount the display must be flat, although the table still holds its values.
    setPlain ("amount", 0.0f);
    processor->getMatchEqDisplay (display);
    for (float value : display)
        EXPECT_NEAR (value, 0.0f, 1e-5f);
}
