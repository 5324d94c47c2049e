/*
 * Pins the plugin's parameter layout to a written-out table, so a changed id, kind, range, default
 * or position fails a test. expectedLayout builds that table in creation order from one-row
 * helpers and two group builders, slots and mic. TreeOwner feeds createParameterLayout to a real
 * parameter tree, and the main test walks the resulting parameters and the table side by side by
 * index. The other tests check display names, choice texts and the functions that turn a slot or
 * microphone number into an id. A test that needs parameters builds its own TreeOwner, so the
 * tests share no state.
 */
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Each kind stands for one JUCE parameter class, confirmed by a dynamic_cast in the main test.
// Only Float rows also have their step and skew checked.
enum class Kind { Float, Int, Bool, Choice };

// One expected parameter in plain units, not the normalised 0 to 1 values a host works with.
// Switches and choices use the same float fields, so one set of comparisons serves all four kinds.
struct Row
{
    // Holds its own copy of the text. The group builders pass pointers into temporary strings that
    // are gone once the push_back statement ends.
    juce::String id;
    Kind kind;
    float min, max, defaultValue;
};

Row F (const char* id, float lo, float hi, float d) { return { id, Kind::Float, lo, hi, d }; }
Row I (const char* id, int lo, int hi, int d) { return { id, Kind::Int, (float) lo, (float) hi, (float) d }; }
Row B (const char* id, bool d) { return { id, Kind::Bool, 0.0f, 1.0f, d ? 1.0f : 0.0f }; }
// Takes the number of choices, not the last index: 8 choices give the range 0 to 7. The default d
// is an index, so it must stay below count.
Row C (const char* id, int count, int d) { return { id, Kind::Choice, 0.0f, (float) (count - 1), (float) d }; }

// Adds nine rows per board, with first and last both included, so 2 to 4 adds 27. Numbering starts
// at board2 because the first pedal slot has ids of its own, such as pedal and pedalDrive.
void slots (std::vector<Row>& rows, int first, int last)
{
    for (int n = first; n <= last; ++n)
    {
        const juce::String b = "board" + juce::String (n);
        rows.push_back (C ((b + "Type").toRawUTF8(), 8, 0));
        rows.push_back (B ((b + "On").toRawUTF8(), true));
        // The order of these names is part of the expectation, since rows are matched by position.
        for (const char* f : { "Drive", "Level", "Tone", "Tight", "Compression", "Position" })
            rows.push_back (F ((b + f).toRawUTF8(), 0.0f, 1.0f, 0.5f));
        rows.push_back (F ((b + "Attack").toRawUTF8(), 0.1f, 50.0f, 10.0f));
    }
}

// Adds the eight rows of one microphone, with x as the letter after "mic". Only the four values
// passed in differ between microphones; the other defaults and the ranges are fixed here.
void mic (std::vector<Row>& rows, char x, int type, bool on, float position, float distance)
{
    // The literal becomes a juce::String first, because adding a char to a plain literal would
    // move the pointer instead of appending the letter.
    const juce::String m = juce::String ("mic") + x;
    rows.push_back (C ((m + "Type").toRawUTF8(), 11, type));
    rows.push_back (C ((m + "Speaker").toRawUTF8(), 2, 0));
    rows.push_back (B ((m + "On").toRawUTF8(), on));
    rows.push_back (B ((m + "Phase").toRawUTF8(), false));
    rows.push_back (F ((m + "Position").toRawUTF8(), 0.0f, 1.0f, position));
    rows.push_back (F ((m + "Distance").toRawUTF8(), 0.0f, 1.0f, distance));
    rows.push_back (F ((m + "Level").toRawUTF8(), -40.0f, 6.0f, 0.0f));
    rows.push_back (F ((m + "Pan").toRawUTF8(), -50.0f, 50.0f, 0.0f));
}

// Row order matters: row i is compared with parameter i, so one misplaced row also shifts its
// neighbours. The 216 rows are 101 single ones, 99 from eleven boards and 16 from two microphones.
// A new parameter needs its row at the same position and higher totals in the main test.
std::vector<Row> expectedLayout()
{
    std::vector<Row> rows;
    rows.push_back (F ("input", -24.0f, 24.0f, 0.0f));
    rows.push_back (F ("output", -30.0f, 6.0f, -9.0f));
    rows.push_back (F ("drive", 0.0f, 1.0f, 0.65f));
    rows.push_back (F ("gate", -80.0f, -25.0f, -55.0f));
    rows.push_back (F ("amount", 0.0f, 1.0f, 1.0f));
    rows.push_back (F ("link", 0.0f, 1.0f, 0.0f));
    rows.push_back (F ("delay", 0.0f, 0.6f, 0.12f));
    rows.push_back (F ("time", 50.0f, 1000.0f, 300.0f));
    rows.push_back (F ("reverb", 0.0f, 0.8f, 0.12f));
    rows.push_back (F ("doubler", 0.0f, 1.0f, 0.0f));
    rows.push_back (F ("delayFeedback", 0.0f, 0.85f, 0.28f));
    rows.push_back (F ("delayTone", 0.0f, 1.0f, 0.75f));
    rows.push_back (F ("manualBpm", 60.0f, 240.0f, 120.0f));
    rows.push_back (F ("chorusMix", 0.0f, 1.0f, 0.0f));
    rows.push_back (F ("chorusRate", 0.2f, 4.0f, 1.2f));
    rows.push_back (F ("chorusDepth", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("wahPosition", 0.0f, 1.0f, 0.5f));
    rows.push_back (B ("delaySync", false));
    rows.push_back (B ("wahOn", false));
    rows.push_back (C ("delayMode", 2, 0));
    // Four choices with the second as default, which gives the range 0 to 3 and default 1.
    rows.push_back (C ("delayDivision", 4, 1));
    rows.push_back (I ("roomIr", 0, 272, 0));
    rows.push_back (F ("pedalDrive", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("pedalLevel", 0.0f, 1.0f, 0.65f));
    rows.push_back (F ("bass", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("middle", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("treble", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("presence", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("resonance", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("master", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("pedalTone", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("boostTight", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("compressAmount", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("compressAttack", 0.1f, 50.0f, 10.0f));
    rows.push_back (F ("eq90", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("eq250", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("eq750", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("eq2200", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("eq6500", -12.0f, 12.0f, 0.0f));
    rows.push_back (B ("pedalOn", true));
    rows.push_back (C ("pedal", 8, 0));
    rows.push_back (C ("amp", 9, 1));
    rows.push_back (C ("cab", 5, 1));
    rows.push_back (C ("mode", 3, 1));
    rows.push_back (C ("source", 3, 0));
    rows.push_back (C ("duration", 3, 1));
    // Boards 2 to 4 sit here and 5 to 12 much further down. Joining the two calls would move every
    // parameter between them.
    slots (rows, 2, 4);
    rows.push_back (I ("transpose", -12, 12, 0));
    rows.push_back (C ("matchStyle", 2, 1));
    rows.push_back (F ("synthLevel", 0.1f, 8.0f, 1.0f));
    rows.push_back (F ("synthSquare", 0.0f, 1.0f, 0.8f));
    rows.push_back (F ("synthSub", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("synthPoly", 0.0f, 1.0f, 0.0f));
    rows.push_back (F ("synthDrive", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("synthCutoff", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("synthResonance", 0.0f, 1.0f, 0.3f));
    rows.push_back (F ("synthEnv", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("synthDecay", 0.0f, 1.0f, 0.3f));
    rows.push_back (F ("synthAttack", 0.0f, 1.0f, 0.1f));
    rows.push_back (F ("synthRelease", 0.0f, 1.0f, 0.3f));
    rows.push_back (B ("ampOn", true));
    rows.push_back (B ("cabOn", true));
    rows.push_back (F ("ampTight", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("ampLevel", 0.0f, 1.0f, 0.5f));
    rows.push_back (C ("ampTube", 2, 1));
    rows.push_back (B ("blueBright", false));
    rows.push_back (B ("blueMidBoost", false));
    rows.push_back (B ("blueFet", false));
    rows.push_back (B ("delayOn", true));
    rows.push_back (B ("chorusOn", false));
    rows.push_back (B ("reverbOn", true));
    rows.push_back (F ("reverbDecay", 0.7f, 8.0f, 1.5f));
    rows.push_back (F ("reverbPreDelay", 0.0f, 200.0f, 0.0f));
    rows.push_back (F ("reverbTone", 0.0f, 1.0f, 0.5f));
    rows.push_back (F ("globalBpm", 30.0f, 300.0f, 120.0f));
    slots (rows, 5, 12);
    // The upper limit equals the highest board number in the table, and the lower limit is also
    // the default.
    rows.push_back (I ("pedalSlotCount", 4, 12, 4));
    rows.push_back (B ("metronomeOn", false));
    rows.push_back (B ("cabMicMode", false));
    rows.push_back (C ("cabMicSource", 2, 0));
    rows.push_back (C ("cabMicBank", 6, 4));
    // Microphone A starts on with choice 0, B starts off with choice 8.
    mic (rows, 'A', 0, true, 0.4f, 0.5f);
    mic (rows, 'B', 8, false, 0.7f, 0.25f);
    rows.push_back (I ("metronomeBeats", 1, 16, 4));
    rows.push_back (C ("metronomeUnit", 4, 1));
    rows.push_back (B ("metronomeAccent", false));
    rows.push_back (F ("gEq31", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq62", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq125", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq250", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq500", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq1000", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq2000", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq4000", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq8000", -12.0f, 12.0f, 0.0f));
    rows.push_back (F ("gEq16000", -12.0f, 12.0f, 0.0f));
    rows.push_back (B ("progressiveAir", false));
    rows.push_back (B ("progressiveBright", false));
    rows.push_back (B ("progressiveBite", false));
    rows.push_back (B ("progressiveMidBoost", false));
    rows.push_back (B ("progressiveSoar", false));
    rows.push_back (F ("cleanGain", 0.0f, 48.0f, 0.0f));
    rows.push_back (F ("cleanLowpass", 0.0f, 20000.0f, 0.0f));
    rows.push_back (B ("gateOn", false));
    rows.push_back (B ("doublerAdditive", false));
    return rows;
}

// A bare processor to own the tree, so the layout is checked exactly as the host sees it.
struct TreeOwner : juce::AudioProcessor
{
    // The AudioProcessor base is complete before this member is built, so the tree can register
    // its parameters with *this in layout order. The nullptr means there is no undo manager.
    TreeOwner() : tree (*this, nullptr, "Vevudurur", createParameterLayout()) {}
    // The overrides from here to setStateInformation exist because AudioProcessor declares them
    // pure virtual; they do nothing or return neutral values.
    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    juce::AudioProcessorValueTreeState tree;
};
} // namespace

TEST (ParameterLayout, EveryParameterInCreationOrderWithKindRangeAndDefault)
{
    TreeOwner owner;
    const auto& params = owner.getParameters();
    const auto expected = expectedLayout();
    // Both sizes are asserted before the loop because one index serves both lists. A mismatch ends
    // the test instead of reading past the shorter list.
    ASSERT_EQ (expected.size(), 216u);
    ASSERT_EQ (params.size(), 216);

    std::set<juce::String> ids;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        // The processor lists its parameters by a base class that has no id or range, so each one
        // must be cast before it can be compared.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (p, nullptr);
        // The label counts from 1, so a failure in the fourth row is reported as "#4 gate".
        SCOPED_TRACE (("#" + juce::String ((int) i + 1) + " " + row.id).toStdString());
        EXPECT_EQ (p->getParameterID(), row.id);
        ids.insert (p->getParameterID());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        // The default is kept normalised and has to be mapped back. For output, -9 in -30 to 6 is
        // 21 / 36, about 0.583, which converts back to -9. The tolerance absorbs the rounding of
        // that trip.
        EXPECT_NEAR (range.convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-4f);
        switch (row.kind)
        {
            case Kind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, 0.001f);
                // A skew of 1 keeps the mapping linear, so a normalised 0.5 is the middle of the
                // range.
                EXPECT_FLOAT_EQ (range.skew, 1.0f);
                break;
            case Kind::Int: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr); break;
            case Kind::Bool: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr); break;
            case Kind::Choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr); break;
        }
    }
    // A set drops repeats, so a full count shows that no two parameters share an id.
    EXPECT_EQ (ids.size(), 216u);
}

TEST (ParameterLayout, DisplayNames)
{
    TreeOwner owner;
    struct Case
    {
        const char* id;
        const char* name;
    };
    // The cases include parameters whose display name is simply their id, such as pedalDrive and
    // micAOn, beside ones with a written name.
    for (const auto c : { Case { "input", "Input trim" }, Case { "pedal", "Pedal slot 1" },
                          Case { "pedalDrive", "pedalDrive" }, Case { "board2Type", "Pedal slot 2 type" },
                          Case { "board2Attack", "Pedal slot 2 attack ms" }, Case { "board12On", "Pedal slot 12 enabled" },
                          Case { "micAType", "micA model" }, Case { "micBPan", "micB pan" }, Case { "micAOn", "micAOn" },
                          Case { "gEq31", "Graphic EQ 31.25 Hz" }, Case { "gEq1000", "Graphic EQ 1 kHz" },
                          Case { "cleanLowpass", "Clean preamp bandwidth Hz (0 = bypass)" } })
    {
        auto* p = owner.tree.getParameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        // The argument is the maximum length, well above the longest expected name, so nothing is
        // cut.
        EXPECT_EQ (p->getName (100), juce::String (c.name)) << c.id;
    }
    auto* amp = dynamic_cast<juce::AudioParameterChoice*> (owner.tree.getParameter ("amp"));
    ASSERT_NE (amp, nullptr);
    // Index 8 is the last of the nine amp choices. StringArray returns an empty string for an
    // index out of range, so a shorter list fails here without a crash.
    EXPECT_EQ (amp->choices[8], "Guitar synth");
    auto* bank = dynamic_cast<juce::AudioParameterChoice*> (owner.tree.getParameter ("cabMicBank"));
    ASSERT_NE (bank, nullptr);
    for (const auto& choice : bank->choices)
        EXPECT_TRUE (choice.endsWith (" (reference)")) << choice;
}

// Slots count from 0 while board ids count from 1, so slot 1 gives board2 and slot 11 gives
// board12. Slot 0 and the negative slot use the first pedal's separate ids, where an unknown field
// ends up as wahPosition.
TEST (ParameterLayout, IdHelpers)
{
    struct Case
    {
        int slot;
        const char* field;
        const char* id;
    };
    for (const auto c : { Case { 0, "Type", "pedal" }, Case { 0, "On", "pedalOn" }, Case { 0, "Drive", "pedalDrive" },
                          Case { 0, "Level", "pedalLevel" }, Case { 0, "Tone", "pedalTone" }, Case { 0, "Tight", "boostTight" },
                          Case { 0, "Compression", "compressAmount" }, Case { 0, "Attack", "compressAttack" },
                          Case { 0, "Position", "wahPosition" }, Case { 0, "Anything", "wahPosition" },
                          Case { -3, "Type", "pedal" }, Case { 1, "Type", "board2Type" }, Case { 11, "Attack", "board12Attack" } })
        EXPECT_EQ (pedalSlotParameterId (c.slot, c.field), juce::String (c.id)) << c.slot << " " << c.field;

    EXPECT_EQ (micParameterId (0, "Pan"), "micAPan");
    EXPECT_EQ (micParameterId (1, "Type"), "micBType");
    // An index beyond the second microphone still gives B.
    EXPECT_EQ (micParameterId (7, "On"), "micBOn");
    // The same count as the 8 choices expected for pedal and for each board type.
    EXPECT_EQ (pedalTypeNames().size(), 8);
    EXPECT_EQ (pedalTypeNames()[7], "Orbit octave");
}
