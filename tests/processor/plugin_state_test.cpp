/*
 * Checks how the processor saves and restores its state as a JSON document. The tests write state
 * to text, change controls or build documents by hand, restore them and compare parameters, modes,
 * status text or the whole text again. applyParameterObject is tested alone for filling in missing
 * keys, then full restores are tested for tone choice, stored sounds, session controls and damaged
 * input. Several tests reuse one processor across cases, so controls are set again before each
 * restore; otherwise a value left by the previous case could pass for a result.
 */
#include "support/ProcessorFixture.h"

#include "library/ToneTable.h"

#include <cmath>

namespace
{
// The check is not fatal: a text that is not an object is reported, and the value is still
// returned to the caller.
juce::var parseObject (const juce::String& json)
{
    auto value = juce::JSON::parse (json);
    EXPECT_TRUE (value.isObject()) << json;
    return value;
}

juce::String stateText (HarmosineProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block.toString();
}

void restore (HarmosineProcessor& processor, const juce::String& text)
{
    // The length is the count of UTF-8 bytes, not characters, and leaves out the terminating zero.
    processor.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

// Keys come back in the order they were added, so comparing two lists checks order as well as
// content. The value must be an object, because getDynamicObject returns null for anything else.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    for (const auto& property : object.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    return keys;
}
} // namespace

using PluginState = ProcessorFixture;

TEST_F (PluginState, DocumentHoldsEveryParameterInCreationOrderThenTheKeysInOrder)
{
    const auto state = parseObject (stateText (*processor));
    EXPECT_EQ (keysOf (state), juce::StringArray ({ "parameters", "tone", "ampMode", "ampVoice", "songSound",
                                                    "ampSound", "levelMatching", "version" }));
    EXPECT_EQ ((int) state["version"], 4);
    EXPECT_TRUE (state["songSound"].isObject()); // song mode: taken fresh
    EXPECT_TRUE (state["ampSound"].isVoid());    // never stored: written as null

    juce::StringArray creationOrder;
    for (auto* parameter : processor->getParameters())
        creationOrder.add (dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID);
    EXPECT_EQ (keysOf (state["parameters"]), creationOrder);
    // The parser tells a double from an int by how the number is written. Continuous values must
    // therefore be saved with a fraction, while choices and switches are saved as whole numbers,
    // not as true or false.
    EXPECT_TRUE (state["parameters"]["drive"].isDouble());
    EXPECT_TRUE (state["parameters"]["amp"].isInt());
    EXPECT_TRUE (state["parameters"]["pedalOn"].isInt());
}

// The twelve session controls are left out of a sound, so 216 parameters leave 204 keys. The loop
// checks both directions: a session id must be absent and each other id present.
TEST_F (PluginState, SoundSnapshotLeavesOutExactlyTheSessionControls)
{
    const juce::StringArray session { "input", "output", "gate", "gateOn", "source", "mode", "duration", "globalBpm",
                                      "metronomeOn", "metronomeBeats", "metronomeUnit", "metronomeAccent" };
    const auto keys = keysOf (processor->createSoundSnapshot());
    EXPECT_EQ (keys.size(), 204);
    for (auto* parameter : processor->getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
        EXPECT_EQ (keys.contains (id), ! session.contains (id)) << id;
    }
    // These four belong to the sound, not to the session list above.
    for (const char* id : { "amount", "link", "transpose", "matchStyle" })
        EXPECT_TRUE (keys.contains (id)) << id;
}

// Each case applies one parameter object to a processor whose controls were moved away from
// every value the migration could give, then checks the listed plain values.
TEST_F (PluginState, ApplyingAnObjectMigratesTheKeysOlderDocumentsLack)
{
    struct Case
    {
        const char* name;
        const char* json;
        std::vector<std::pair<const char*, float>> expected;
    };
    // Each json is the inner parameter object, not a whole document. A missing switch is derived
    // from its mix, so a delay of 0.3 gives delayOn 1 and 0 gives 0, but a switch that is present
    // wins. Not every missing key is reset: drive stays at 0.9 after the empty object. The value
    // 1e400 overflows a double and -1e39 overflows a float, so both count as non-finite.
    const std::vector<Case> cases {
        { "delay mix up turns the delay on", R"({"delay": 0.3})", { { "delayOn", 1 }, { "delay", 0.3f }, { "chorusOn", 0 }, { "reverbOn", 0 } } },
        { "delay mix 0 turns it off", R"({"delay": 0, "reverb": 0.2, "chorusMix": 0.5})", { { "delayOn", 0 }, { "reverbOn", 1 }, { "chorusOn", 1 } } },
        { "stored switches win", R"({"delay": 0.3, "delayOn": 0})", { { "delayOn", 0 } } },
        { "an empty object resets what a sound lacks",
          "{}",
          { { "pedalSlotCount", 4 }, { "cleanGain", 0 }, { "cleanLowpass", 0 }, { "doublerAdditive", 0 },
            { "gEq31", 0 }, { "gEq16000", 0 }, { "micAType", 0 }, { "micBType", 8 }, { "micBOn", 0 },
            { "micAPosition", 0.4f }, { "cabMicBank", 4 }, { "progressiveAir", 0 }, { "pedalTone", 0.5f },
            { "compressAttack", 10 }, { "eq2200", 0 }, { "blueFet", 0 }, { "reverbDecay", 1.5f },
            { "reverbTone", 0.5f }, { "board2Type", 0 }, { "board12Attack", 10 }, { "board7On", 1 },
            { "drive", 0.9f } } },
        { "out of range values are clamped, unknown keys skipped", R"({"drive": 7, "amp": 40, "noSuchKey": 3})",
          { { "drive", 1 }, { "amp", 8 } } },
        { "text converts as a number", R"({"drive": "0.25", "bass": "loud"})", { { "drive", 0.25f }, { "bass", 0 } } },
        { "non-finite values are skipped", R"({"drive": 1e400, "bass": -1e39})", { { "drive", 0.9f }, { "bass", 0.9f } } },
        { "booleans are 0 and 1", R"({"pedalSlotCount": 12, "ampOn": false, "wahOn": true})",
          { { "pedalSlotCount", 12 }, { "ampOn", 0 }, { "wahOn", 1 } } },
    };
    for (const auto& c : cases)
    {
        // Moves each control to 0.9 of its upper limit. For micBType, whose limit is 10, that is
        // 9, which differs from the 8 a missing key gives. It runs for each case because all cases
        // share one processor.
        for (const char* id : { "pedalSlotCount", "cleanGain", "cleanLowpass", "gEq31", "gEq16000", "micAType",
                                "micBType", "micBOn", "micAPosition", "cabMicBank", "progressiveAir", "pedalTone",
                                "compressAttack", "eq2200", "blueFet", "reverbDecay", "reverbTone", "board2Type",
                                "board12Attack", "delayOn", "chorusOn", "reverbOn", "drive", "bass", "amp", "ampOn" })
            setPlain (id, 0.9f * processor->parameters.getParameter (id)->getNormalisableRange().end);
        setPlain ("doublerAdditive", 1);
        // The empty object must turn board7On on, and a JSON true must do the same for wahOn. Both
        // start at 0, since 0.9 of a switch's range would already count as on.
        setPlain ("board7On", 0);
        setPlain ("wahOn", 0);

        processor->applyParameterObject (parseObject (c.json));
        // Only the listed ids are checked, so a case says nothing about other controls it may
        // change.
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (processor->getParameterValue (id), value, 1e-3f)
                << c.name << ": " << id;
    }
}

TEST_F (PluginState, ApplyingSomethingOtherThanAnObjectChangesNothing)
{
    // The whole saved text is compared, so a change to the tone or a mode would show as well as
    // one to a parameter.
    const auto before = stateText (*processor);
    for (const juce::var& value : { juce::var(), juce::var (3), juce::var ("text"), juce::JSON::parse ("[1, 2]") })
        processor->applyParameterObject (value);
    EXPECT_EQ (stateText (*processor), before);
}

// Saves, restores into a new processor and saves again; equal text means that no value drifts on
// the way through JSON. The second pass continues with the same source processor, so the song
// sound stored on entering amp studio holds the drive of 0.31 set at the top.
TEST_F (PluginState, RoundTripGivesTheSameTextInBothModes)
{
    setPlain ("drive", 0.31f);
    setPlain ("input", 4.5f);
    setPlain ("metronomeBeats", 7);
    processor->levelMatching.exchange (false);
    for (const bool ampStudio : { false, true })
    {
        if (ampStudio)
        {
            ASSERT_TRUE (processor->setAmpMode (true));
            processor->setAmpVoice (2);
            setPlain ("micALevel", -6.0f);
        }
        const auto saved = stateText (*processor);
        // Created anew on each pass, so anything that matches the source must have come from the
        // text.
        HarmosineProcessor fresh;
        restore (fresh, saved);
        EXPECT_EQ (stateText (fresh), saved) << (ampStudio ? "amp studio" : "song mode");

        // The song sound stored on entering amp studio survives the restore and comes back on leaving.
        if (ampStudio)
        {
            // Leaving amp studio puts the stored song sound back, which is why drive is compared
            // with the value set before the mode changed.
            ASSERT_TRUE (fresh.setAmpMode (false));
            EXPECT_NEAR (fresh.getParameterValue ("drive"), 0.31f, 1e-3f);
            EXPECT_EQ (fresh.currentTone.load(), processor->currentTone.load());
        }
    }
}

// A learnt match is session state: a restore always starts learning afresh.
TEST_F (PluginState, RestoreResetsLearning)
{
    // Saved before the learning fields are changed, so the text cannot carry them and the restore
    // itself has to clear them.
    const auto saved = stateText (*processor);
    processor->matchValid.exchange (true);
    processor->cachedPerformanceAvailable.exchange (true);
    processor->learnState.exchange (1); // armed: a state the analysis thread would not take over meanwhile
    processor->learnProgress.exchange (0.5f);
    processor->matchTable[0][5].exchange (4.0f);
    restore (*processor, saved);
    EXPECT_FALSE (processor->matchValid.load());
    EXPECT_FALSE (processor->cachedPerformanceAvailable.load());
    EXPECT_EQ (processor->learnState.load(), 0);
    EXPECT_EQ (processor->learnProgress.load(), 0.0f);
    EXPECT_EQ (processor->matchTable[0][5].load(), 0.0f);
    // Unlike the fields above, which are cleared, these two are left raised as requests.
    EXPECT_TRUE (processor->cancelLearningRequested.load());
    EXPECT_TRUE (processor->metronomeResetRequested.load());
    EXPECT_FALSE (processor->levelsValid.load());
}

// Runs whole documents through a restore. A tone that is out of range, missing or not listed falls
// back to tone 121 in song mode with voice 0 and drops both stored sounds, even if the document
// asks for amp studio. Session values in such a document are still applied.
TEST_F (PluginState, RestoreCases)
{
    struct Case
    {
        const char* name;
        juce::String json;
        int tone;
        bool ampMode;
        int ampVoice;
        juce::String status;            // empty: the default tone's selection message
        bool snapshotsKept;
        std::vector<std::pair<const char*, float>> expected;
    };
    const juce::String defaultStatus = getToneName (121) + " restored. Play once to calibrate all tones.";
    // The inside of a parameters object without its braces, so that cases can splice it in. The
    // line breaks are plain JSON whitespace.
    const juce::String session = R"("input": 6, "output": -20, "source": 2, "mode": 0, "gate": -40, "gateOn": 1,
        "amount": 0.5, "transpose": -3, "link": 0.25, "globalBpm": 90, "metronomeBeats": 7, "metronomeUnit": 2,
        "metronomeAccent": 1, "drive": 0.11, "duration": 0)";
    // The values expected after the fallback to the default tone. Here duration stays at the 2 set
    // before the restore, although the document gives 0.
    const std::vector<std::pair<const char*, float>> sessionKept {
        { "input", 6 }, { "output", -20 }, { "source", 2 }, { "mode", 0 }, { "gate", -40 }, { "gateOn", 1 },
        { "amount", 0.5f }, { "transpose", -3 }, { "link", 0.25f }, { "metronomeBeats", 7 },
        { "metronomeUnit", 2 }, { "metronomeAccent", 1 }, { "duration", 2 },
        { "globalBpm", 145 }, // restored, then replaced by the default tone's own tempo
    };
    // Each stored sound holds a different drive, so the check at the end of the loop can tell
    // which one came back.
    const juce::String snapshots = R"("songSound": {"drive": 0.3}, "ampSound": {"drive": 0.2})";
    // Voices are clamped to 0 to 4, so 9 becomes 4 and -2 becomes 0. A document without globalBpm
    // takes its tempo from manualBpm, here 90, and one with neither gets 120 instead of the 200
    // set beforehand.
    const std::vector<Case> cases {
        { "listed tone in amp studio", R"({"tone": 121, "ampMode": true, "ampVoice": 3, )" + snapshots + R"(, "parameters": {"drive": 0.44}})",
          121, true, 3, "Your custom amp sound restored. Ready to play.", true, { { "drive", 0.44f } } },
        { "listed tone in song mode", R"({"tone": 183, )" + snapshots + R"(, "levelMatching": false, "parameters": {"drive": 0.44}})",
          183, false, 0, getToneName (183) + " restored. Play once to calibrate all tones.", true, { { "drive", 0.44f } } },
        { "tone -1", R"({"tone": -1, "ampMode": true, )" + snapshots + R"(, "parameters": {)" + session + "}}",
          121, false, 0, {}, false, sessionKept },
        { "tone 500", R"({"tone": 500, "ampMode": true, )" + snapshots + R"(, "parameters": {)" + session + "}}",
          121, false, 0, {}, false, sessionKept },
        { "no tone: row 0, which is not listed", R"({"ampMode": true, )" + snapshots + R"(, "parameters": {)" + session + "}}",
          121, false, 0, {}, false, sessionKept },
        { "unlisted tone 185", R"({"tone": 185, "ampMode": true, )" + snapshots + "}", 121, false, 0, {}, false, {} },
        { "not JSON", "{ not json", 121, false, 0, {}, false, { { "duration", 2 } } },
        { "older document: tempo from the delay tempo", R"({"tone": 121, "parameters": {"manualBpm": 90, "delay": 0.3}})",
          121, false, 0, defaultStatus, false,
          { { "globalBpm", 90 }, { "delayOn", 1 }, { "pedalSlotCount", 4 }, { "micBType", 8 }, { "micAPosition", 0.4f },
            { "gateOn", 0 }, { "cleanGain", 0 }, { "metronomeBeats", 4 }, { "metronomeUnit", 1 }, { "metronomeAccent", 0 } } },
        { "older document without any tempo", R"({"tone": 121, "parameters": {"delay": 0}})", 121, false, 0, defaultStatus, false,
          { { "globalBpm", 120 }, { "delayOn", 0 } } },
        { "voice above 4", R"({"tone": 121, "ampMode": true, "ampVoice": 9})", 121, true, 4,
          "Your custom amp sound restored. Ready to play.", false, {} },
        { "voice below 0", R"({"tone": 121, "ampMode": true, "ampVoice": -2})", 121, true, 0,
          "Your custom amp sound restored. Ready to play.", false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Runs the fixture's set-up again for each case. Amp studio is then switched on, so a case
        // that expects song mode shows that the restore really changed the mode.
        SetUp();
        ASSERT_TRUE (processor->setAmpMode (true));
        processor->levelMatching.exchange (true);
        // Starting values that differ from what the older documents must produce, such as 9 beats
        // against 4 and tempo 200 against 90 or 120. The list type is spelled out because a nested
        // braced list has no type the loop could deduce.
        for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
                 { "drive", 0.77f }, { "duration", 2 }, { "gateOn", 1 }, { "cleanGain", 12 }, { "metronomeBeats", 9 },
                 { "metronomeUnit", 3 }, { "metronomeAccent", 1 }, { "globalBpm", 200 }, { "pedalSlotCount", 9 },
                 { "micBType", 2 }, { "micAPosition", 0.9f } })
            setPlain (id, value);
        restore (*processor, c.json);

        EXPECT_EQ (processor->currentTone.load(), c.tone);
        EXPECT_EQ (processor->ampMode.load(), c.ampMode);
        EXPECT_EQ (processor->ampVoice.load(), c.ampVoice);
        if (c.status.isNotEmpty())
            EXPECT_EQ (processor->getStatusText(), c.status);
        else
            EXPECT_TRUE (processor->getStatusText().startsWith (getToneName (121) + " selected."));
        EXPECT_EQ (processor->getReferenceCurve().name, getToneName (c.tone));
        // The expectation is read from the document's text, so a case that turns matching off must
        // use exactly this spelling and spacing.
        EXPECT_EQ (processor->levelMatching.load(), ! c.json.contains ("\"levelMatching\": false"));
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (processor->getParameterValue (id), value, 1e-3f) << id;

        const auto state = parseObject (stateText (*processor));
        // Looks at the sound of the mode that is not active, since the active mode's own sound is
        // taken fresh on saving. In amp studio that is songSound with drive 0.3, in song mode
        // ampSound with 0.2.
        const auto stored = state[c.ampMode ? "songSound" : "ampSound"];
        if (c.snapshotsKept)
        {
            EXPECT_EQ (juce::JSON::toString (stored, true), juce::String (c.ampMode ? R"({"drive": 0.3})" : R"({"drive": 0.2})"));
        }
        else if (c.status.isEmpty())
        {
            EXPECT_TRUE (stored.isVoid());
        }
    }
}

TEST_F (PluginState, DamagedDocumentsRestoreLikeAnEmptyOne)
{
    // Nesting this deep would need 200000 levels of stack in a parser that calls itself for each
    // bracket.
    const juce::String deep = juce::String::repeatedString ("[", 200000);
    // In the second deep text a double quote sits inside single quotes. A depth count that took it
    // for the start of a string would miss the brackets that follow. In the last text, 1e999 is
    // infinite and skipped, so input stays at 3, while the text "-12" converts and is applied.
    for (const juce::String& text : juce::StringArray { "not json", "[1, 2]", "12", R"({"parameters": [], "tone": "x"})",
                                                        deep, "['\"', " + deep, R"({"parameters": {"input": 1e999, "output": "-12"}})" })
    {
        setPlain ("input", 3);
        setPlain ("output", -2);
        restore (*processor, text);
        EXPECT_FALSE (processor->ampMode.load());
        // The message is cut to 40 characters so that a failure does not print the very long
        // texts.
        EXPECT_NEAR (processor->getParameterValue ("input"), 3.0f, 1e-3f) << text.substring (0, 40);
        EXPECT_NEAR (processor->getParameterValue ("output"), text.contains ("\"-12\"") ? -12.0f : -2.0f, 1e-3f);
    }
    processor->setStateInformation (nullptr, 0);
    EXPECT_FALSE (processor->ampMode.load());

    // Raw bytes: text that is not UTF-8 is not JSON; a zero byte ends the text.
    const std::string valid = R"({"parameters": {"output": -12}})";
    // The bytes go in directly as std::string, because they must reach the processor unchanged. In
    // turn: stray bytes after a valid document, a two-byte lead with no continuation, and an
    // overlong form of the letter A inside otherwise well-formed JSON. These leave output at -2.
    // In the last one the zero byte ends the text before the junk, so -12 is applied; it is built
    // by count, since a literal would stop at the zero.
    for (const auto& [bytes, output] : { std::pair<std::string, float> { valid + "\xff\xfe\xff", -2.0f },
                                         std::pair<std::string, float> { "{\"a\": \"\xc3\"}" + valid, -2.0f },
                                         std::pair<std::string, float> { "{\"a\": \"\xc1\x81\", \"parameters\": {\"output\": -12}}", -2.0f },
                                         std::pair<std::string, float> { valid + std::string (1, '\0') + "\xff[[[", -12.0f } })
    {
        setPlain ("output", -2);
        processor->setStateInformation (bytes.data(), (int) bytes.size());
        EXPECT_NEAR (processor->getParameterValue ("output"), output, 1e-3f) << bytes;
    }
}
