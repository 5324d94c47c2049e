#include "support/ProcessorFixture.h"

#include <cmath>

namespace
{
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
    processor.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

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
    EXPECT_TRUE (state["parameters"]["drive"].isDouble());
    EXPECT_TRUE (state["parameters"]["amp"].isInt());
    EXPECT_TRUE (state["parameters"]["pedalOn"].isInt());
}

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
        for (const char* id : { "pedalSlotCount", "cleanGain", "cleanLowpass", "gEq31", "gEq16000", "micAType",
                                "micBType", "micBOn", "micAPosition", "cabMicBank", "progressiveAir", "pedalTone",
                                "compressAttack", "eq2200", "blueFet", "reverbDecay", "reverbTone", "board2Type",
                                "board12Attack", "delayOn", "chorusOn", "reverbOn", "drive", "bass", "amp", "ampOn" })
            setPlain (id, 0.9f * processor->parameters.getParameter (id)->getNormalisableRange().end);
        setPlain ("doublerAdditive", 1);
        setPlain ("board7On", 0);
        setPlain ("wahOn", 0);

        processor->applyParameterObject (parseObject (c.json));
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (processor->getParameterValue (id), value, 1e-3f)
                << c.name << ": " << id;
    }
}

TEST_F (PluginState, ApplyingSomethingOtherThanAnObjectChangesNothing)
{
    const auto before = stateText (*processor);
    for (const juce::var& value : { juce::var(), juce::var (3), juce::var ("text"), juce::JSON::parse ("[1, 2]") })
        processor->applyParameterObject (value);
    EXPECT_EQ (stateText (*processor), before);
}

// Documents that name no listed tone keep only the session controls, clear both snapshots and
// leave amp studio.
TEST_F (PluginState, RestoreOfAnUnlistedToneKeepsOnlyTheSessionControls)
{
    const juce::String sessionParameters
        = R"("input": 6, "output": -20, "source": 2, "mode": 0, "gate": -40, "gateOn": 1, "amount": 0.5,
             "transpose": -3, "link": 0.25, "globalBpm": 90, "metronomeBeats": 7, "metronomeUnit": 2,
             "metronomeAccent": 1, "drive": 0.11, "duration": 0)";
    for (const juce::String tone : { "-1", "500" })
    {
        SetUp();
        processor->ampMode.exchange (true);
        processor->matchValid.exchange (true);
        processor->learnState.exchange (3);
        setPlain ("drive", 0.77f);
        setPlain ("duration", 2);
        restore (*processor, R"({"tone": )" + tone + R"(, "ampMode": true, "ampSound": {"drive": 0.2},
                 "songSound": {"drive": 0.3}, "parameters": {)" + sessionParameters + "}}");

        const std::pair<const char*, float> kept[] {
            { "input", 6 }, { "output", -20 }, { "source", 2 }, { "mode", 0 }, { "gate", -40 }, { "gateOn", 1 },
            { "amount", 0.5f }, { "transpose", -3 }, { "link", 0.25f }, { "globalBpm", 90 }, { "metronomeBeats", 7 },
            { "metronomeUnit", 2 }, { "metronomeAccent", 1 }, { "duration", 2 },
        };
        for (const auto& [id, value] : kept)
            EXPECT_NEAR (processor->getParameterValue (id), value, 1e-3f) << tone << ": " << id;
        EXPECT_NE (processor->getParameterValue ("drive"), 0.11f) << tone;
        EXPECT_FALSE (processor->ampMode.load());
        EXPECT_FALSE (processor->matchValid.load());
        EXPECT_EQ (processor->learnState.load(), 0);
        EXPECT_TRUE (processor->cancelLearningRequested.load());
        EXPECT_TRUE (processor->metronomeResetRequested.load());
        const auto state = parseObject (stateText (*processor));
        EXPECT_TRUE (state["ampSound"].isVoid()) << tone;
    }
}

TEST_F (PluginState, DamagedDocumentsRestoreLikeAnEmptyOne)
{
    const juce::String deep = juce::String::repeatedString ("[", 200000);
    for (const juce::String& text : juce::StringArray { "not json", "[1, 2]", "12", R"({"parameters": [], "tone": "x"})",
                                                        deep, R"({"parameters": {"input": 1e999, "output": "-12"}})" })
    {
        setPlain ("input", 3);
        setPlain ("output", -2);
        restore (*processor, text);
        EXPECT_FALSE (processor->ampMode.load());
        EXPECT_NEAR (processor->getParameterValue ("input"), 3.0f, 1e-3f) << text.substring (0, 40);
        EXPECT_NEAR (processor->getParameterValue ("output"), text.contains ("\"-12\"") ? -12.0f : -2.0f, 1e-3f);
    }
    processor->setStateInformation (nullptr, 0);
    EXPECT_FALSE (processor->ampMode.load());

    // Raw bytes: text that is not UTF-8 is not JSON; a zero byte ends the text.
    const std::string valid = R"({"parameters": {"output": -12}})";
    for (const auto& [bytes, output] : { std::pair<std::string, float> { valid + "\xff\xfe\xff", -2.0f },
                                         std::pair<std::string, float> { "{\"a\": \"\xc3\"}" + valid, -2.0f },
                                         std::pair<std::string, float> { valid + std::string (1, '\0') + "\xff[[[", -12.0f } })
    {
        setPlain ("output", -2);
        processor->setStateInformation (bytes.data(), (int) bytes.size());
        EXPECT_NEAR (processor->getParameterValue ("output"), output, 1e-3f) << bytes;
    }
}
