/*
 * Checks saving, listing and loading of amp presets against a temporary folder. The fixture puts
 * its processor into amp mode, because savePreset refuses to work outside it. Tests then either
 * save the current sound and read the file back, or have writePreset produce a preset with one
 * part changed and load that. Results are compared as JSON text: parametersText for the full
 * parameter state, soundText for just what a preset holds. The last test uses AmpPresetFiles
 * directly, without a processor.
 */
#include "support/ProcessorFixture.h"

#include "processor/AmpPresetFiles.h"

namespace
{
// The literal is split after \x93 because a hex escape takes in all the hex digits that follow, so
// it would otherwise swallow the 64.
const juce::String nameRuleText = juce::String::fromUTF8 ("Use a name of 1\xe2\x80\x93" "64 characters without file-path symbols.");

juce::StringArray fileNames (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}
} // namespace

class AmpPresets : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        // createTempFile only picks an unused path, so the folder has to be made separately. A
        // failed assertion here keeps the test body from running.
        folder = juce::File::createTempFile ("presets");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_TRUE (processor->setAmpMode (true));
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        ProcessorFixture::TearDown();
    }

    juce::String parametersText() const
    {
        return juce::JSON::toString (processor->createStateObject()["parameters"], true);
    }

    juce::String soundText() const { return juce::JSON::toString (processor->createSoundSnapshot(), true); }

    // A valid preset of the current sound, with `edit` applied to its parsed object first.
    juce::File writePreset (const juce::String& fileName, const std::function<void (juce::DynamicObject&)>& edit)
    {
        // The object is reference-counted and has no owner until juce::var (preset) takes it in
        // the write below. That var is a temporary, so the object is gone after that statement and
        // must not be used again. An edit must not put it into a var of its own either, because
        // that var would delete the object when it ends.
        auto* preset = new juce::DynamicObject();
        preset->setProperty ("format", "VevudururAmpPreset");
        preset->setProperty ("version", 1);
        preset->setProperty ("name", "Written");
        preset->setProperty ("ampVoice", 2);
        preset->setProperty ("parameters", processor->createSoundSnapshot());
        edit (*preset);
        const auto file = folder.getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (juce::JSON::toString (juce::var (preset))));
        return file;
    }

    juce::File folder;
};

TEST_F (AmpPresets, NamesFollowTheRulesAndNeverReplaceAPreset)
{
    // Saved first so that "existing tone" in the last case collides with it, which shows that the
    // comparison ignores case.
    ASSERT_TRUE (processor->savePreset ("Existing Tone", folder).wasOk());
    struct Case
    {
        juce::String name;
        juce::String fileName; // empty when refused
        juce::String error;
    };
    const juce::String sixtyFour = juce::String::repeatedString ("a", 64);
    // Names are trimmed before the rules apply, so "  Blues  " is accepted while three spaces
    // count as empty. The limit is tested from both sides, with 64 and 65 characters. A dot is
    // fine inside a name but not at its start, and CON and nul are device names on Windows, with
    // or without an extension.
    const std::vector<Case> cases {
        { "  Blues  ", "Blues.snamp", {} },
        { sixtyFour, sixtyFour + ".snamp", {} },
        { "v1.2 lead", "v1.2 lead.snamp", {} },
        { sixtyFour + "b", {}, nameRuleText },
        { "", {}, nameRuleText },
        { "   ", {}, nameRuleText },
        { "a/b", {}, nameRuleText },
        { "a:b", {}, nameRuleText },
        { ".hidden", {}, nameRuleText },
        { "tab\there", {}, nameRuleText },
        { "CON", {}, nameRuleText },
        { "nul.lead", {}, nameRuleText },
        { "existing tone", {}, "That preset name already exists. Choose a new name to keep both versions." },
    };
    for (const auto& c : cases)
    {
        const auto before = fileNames (processor->listPresets (folder));
        const auto result = processor->savePreset (c.name, folder);
        EXPECT_EQ (result.getErrorMessage(), c.error) << c.name;
        if (c.fileName.isEmpty())
        {
            EXPECT_EQ (fileNames (processor->listPresets (folder)), before) << c.name;
            continue;
        }
        EXPECT_TRUE (folder.getChildFile (c.fileName).existsAsFile()) << c.name;
        EXPECT_EQ (processor->getStatusText(), "Saved custom preset: " + c.name.trim());
    }
}

TEST_F (AmpPresets, SavingNeedsAmpStudioWithoutLearning)
{
    // loadPreset is given a file that does not exist, yet the learning message is expected rather
    // than the one for a missing file, so the learning check has to come first.
    processor->learnState.exchange (1);
    EXPECT_EQ (processor->savePreset ("Lead", folder).getErrorMessage(), "Open Amp Studio and finish any learning before saving.");
    EXPECT_EQ (processor->loadPreset (folder.getChildFile ("Lead.snamp")).getErrorMessage(),
               "Open Amp Studio and finish any learning before loading.");
    // Cleared again so that the second refusal can only come from song mode.
    processor->learnState.exchange (0);
    ASSERT_TRUE (processor->setAmpMode (false));
    EXPECT_EQ (processor->savePreset ("Lead", folder).getErrorMessage(), "Open Amp Studio and finish any learning before saving.");
    EXPECT_TRUE (processor->listPresets (folder).isEmpty());
}

TEST_F (AmpPresets, SavedFileIsEightBitJsonWithWindowsLineEnds)
{
    processor->setAmpVoice (3);
    ASSERT_TRUE (processor->savePreset ("Forge", folder).wasOk());
    // The raw bytes are read because loadFileAsString would drop a byte-order mark and so hide it.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.getChildFile ("Forge.snamp").loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_EQ ((unsigned char) text[0], '{'); // no byte-order mark
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").contains ("\n"));

    const auto preset = juce::JSON::parse (text);
    juce::StringArray keys;
    for (const auto& property : preset.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    // Properties keep the order in which they were parsed, so this fixes their order in the file
    // too.
    EXPECT_EQ (keys, juce::StringArray ({ "format", "version", "name", "ampVoice", "parameters" }));
    // The loader refuses a voice stored as 2.0 or "2", so the saved number must be an integer.
    EXPECT_EQ (preset["ampVoice"].toString(), "3");
    EXPECT_EQ (juce::JSON::toString (preset["parameters"], true), juce::JSON::toString (processor->createSoundSnapshot(), true));
}

TEST_F (AmpPresets, LoadingRestoresTheSoundAndTheVoice)
{
    // The voice goes first because choosing one writes its own rig, which would overwrite drive.
    processor->setAmpVoice (2);
    setPlain ("drive", 0.37f);
    setPlain ("micALevel", -9.0f);
    ASSERT_TRUE (processor->savePreset ("Voltage", folder).wasOk());
    const auto saved = soundText();

    processor->setAmpVoice (0);
    setPlain ("micALevel", 2.0f);
    setPlain ("gate", -30.0f); // a session control: presets leave it alone
    // Set after the voice change, which leaves it false, and checked after loading, which must
    // keep it.
    processor->matchValid.exchange (true);
    // Read last, so that the one step expected below belongs to the load alone, however many
    // parameters it writes.
    const auto counter = processor->calibrationCounter.load();
    ASSERT_TRUE (processor->loadPreset (folder.getChildFile ("Voltage.snamp")).wasOk());

    EXPECT_EQ (soundText(), saved);
    EXPECT_NEAR (processor->getParameterValue ("gate"), -30.0f, 1e-3f);
    EXPECT_EQ (processor->ampVoice.load(), 2);
    EXPECT_EQ (processor->calibrationCounter.load(), counter + 1);
    EXPECT_TRUE (processor->matchValid.load());
    EXPECT_EQ (processor->getStatusText(), "Loaded custom preset: Voltage");

    // The remembered amp sound is the loaded one: leaving and coming back keeps it.
    ASSERT_TRUE (processor->setAmpMode (false));
    ASSERT_TRUE (processor->setAmpMode (true));
    EXPECT_NEAR (processor->getParameterValue ("drive"), 0.37f, 1e-3f);
}

TEST_F (AmpPresets, PresetsWithoutTheNewerControlsKeepTheirCurrentValues)
{
    // writePreset copies the current sound, so these values must be set before it. drive then
    // differs between the file (0.2) and the processor (0.8), which proves that the preset was
    // loaded at all.
    setPlain ("gEq31", 5.0f);
    setPlain ("micBLevel", -12.0f);
    setPlain ("progressiveAir", 1.0f);
    setPlain ("drive", 0.8f);
    const auto file = writePreset ("Old.snamp", [] (juce::DynamicObject& preset) {
        auto* parameters = preset.getProperty ("parameters").getDynamicObject();
        parameters->setProperty ("drive", 0.2);
        for (const auto& id : juce::StringArray { "gEq31", "progressiveAir", "cabMicMode" })
            parameters->removeProperty (id);
        // The names are collected first because removing a property while walking the set would
        // disturb the loop. cabMicMode does not begin with "mic", so it is removed by name above,
        // while micBLevel goes here.
        juce::StringArray micKeys;
        for (const auto& property : parameters->getProperties())
            if (property.name.toString().startsWith ("mic"))
                micKeys.add (property.name.toString());
        for (const auto& id : micKeys)
            parameters->removeProperty (id);
    });
    ASSERT_EQ (processor->loadPreset (file).getErrorMessage(), "");
    EXPECT_NEAR (processor->getParameterValue ("drive"), 0.2f, 1e-3f);
    EXPECT_NEAR (processor->getParameterValue ("gEq31"), 5.0f, 1e-3f);
    EXPECT_NEAR (processor->getParameterValue ("micBLevel"), -12.0f, 1e-3f);
    EXPECT_EQ (processor->getParameterValue ("progressiveAir"), 1.0f);
}

// Every refusal leaves every parameter, the voice and the counter as they were.
TEST_F (AmpPresets, RefusedPresetsChangeNothing)
{
    const juce::String unsupported = "This is not a supported Vevudurur amp preset.";
    using Edit = std::function<void (juce::DynamicObject&)>;
    // The returned edit keeps copies of id and value, because it runs later, when the table is
    // walked.
    const auto setParameter = [] (const char* id, juce::var value) {
        return Edit ([id, value] (juce::DynamicObject& preset) { preset.getProperty ("parameters").getDynamicObject()->setProperty (id, value); });
    };
    struct Case
    {
        const char* name;
        Edit edit;
        juce::String error;
    };
    // Types are checked as strictly as values: 2.0 is refused though it equals the valid voice 2,
    // and a boolean is not taken as 1 for drive. Voices run from 0 to 4, and a number outside that
    // range is reported as a version mismatch. Control values out of range are refused and not
    // clamped, so drive 1.5 does not become 1.
    const std::vector<Case> cases {
        { "voice as a float", [] (juce::DynamicObject& p) { p.setProperty ("ampVoice", 2.0); }, unsupported },
        { "voice as text", [] (juce::DynamicObject& p) { p.setProperty ("ampVoice", "2"); }, unsupported },
        { "voice 5", [] (juce::DynamicObject& p) { p.setProperty ("ampVoice", 5); }, "This preset requires a different Vevudurur version." },
        { "voice -1", [] (juce::DynamicObject& p) { p.setProperty ("ampVoice", -1); }, "This preset requires a different Vevudurur version." },
        { "other format", [] (juce::DynamicObject& p) { p.setProperty ("format", "SomethingElse"); }, unsupported },
        { "version 2", [] (juce::DynamicObject& p) { p.setProperty ("version", 2); }, unsupported },
        { "parameters not an object", [] (juce::DynamicObject& p) { p.setProperty ("parameters", 3); }, unsupported },
        { "lacks drive", [] (juce::DynamicObject& p) { p.getProperty ("parameters").getDynamicObject()->removeProperty ("drive"); },
          "Preset is incomplete; no controls were changed." },
        { "drive as text", setParameter ("drive", "0.5"), "Preset contains an invalid control value." },
        { "drive as a boolean", setParameter ("drive", true), "Preset contains an invalid control value." },
        { "unknown key", setParameter ("noSuchControl", 0.5), "Preset contains an invalid control value." },
        { "session control", setParameter ("output", -3.0), "Preset contains an invalid control value." },
        { "drive above its range", setParameter ("drive", 1.5), "Preset contains an out-of-range control value." },
        { "amp below its range", setParameter ("amp", -1), "Preset contains an out-of-range control value." },
    };
    processor->setAmpVoice (1);
    const auto before = parametersText();
    const auto counter = processor->calibrationCounter.load();
    for (const auto& c : cases)
    {
        const auto file = writePreset (juce::String (c.name) + ".snamp", c.edit);
        EXPECT_EQ (processor->loadPreset (file).getErrorMessage(), c.error) << c.name;
        EXPECT_EQ (parametersText(), before) << c.name;
        EXPECT_EQ (processor->ampVoice.load(), 1) << c.name;
        EXPECT_EQ (processor->calibrationCounter.load(), counter) << c.name;
    }

    const auto damaged = folder.getChildFile ("Damaged.snamp");
    // Covers text that is not JSON, valid JSON that is not an object, an empty file and 100000
    // open brackets, whose deep nesting must end in the same refusal. The trace shows just the
    // first 20 characters.
    for (const auto& text : juce::StringArray { "not json", "[]", "", juce::String::repeatedString ("[", 100000) })
    {
        ASSERT_TRUE (damaged.replaceWithText (text));
        EXPECT_EQ (processor->loadPreset (damaged).getErrorMessage(), unsupported) << text.substring (0, 20);
    }
    const auto large = folder.getChildFile ("Large.snamp");
    // One byte over the limit and filled with zeros. Zeros are not JSON, so the size message shows
    // that the file is refused before it is parsed.
    juce::MemoryBlock bytes (AmpPresetFiles::maximumFileBytes + 1, true);
    ASSERT_TRUE (large.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_EQ (processor->loadPreset (large).getErrorMessage(), "Preset is missing or too large.");
    EXPECT_EQ (processor->loadPreset (folder.getChildFile ("Missing.snamp")).getErrorMessage(), "Preset is missing or too large.");
    EXPECT_EQ (processor->loadPreset (folder).getErrorMessage(), "Preset is missing or too large.");
    EXPECT_EQ (parametersText(), before);
}

TEST_F (AmpPresets, FailedWritesLeaveNoFileBehind)
{
    // The name is taken on disk (by a folder here, which listing skips): nothing is written.
    ASSERT_TRUE (folder.getChildFile ("Blocked.snamp").createDirectory().wasOk());
    EXPECT_EQ (processor->savePreset ("Blocked", folder).getErrorMessage(),
               "Could not write the preset. Check the presets folder permissions.");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);

    // A folder that cannot be made gives the file system's own reason.
    const auto plainFile = folder.getChildFile ("file");
    // Nothing can be created below a plain file, so making the folder "sub" is certain to fail.
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    const auto result = processor->savePreset ("Lead", plainFile.getChildFile ("sub"));
    EXPECT_TRUE (result.failed());
    // The call is repeated to get the expected text, since the wording depends on the system.
    EXPECT_EQ (result.getErrorMessage(), plainFile.getChildFile ("sub").createDirectory().getErrorMessage());
}

TEST (AmpPresetFiles, ListsOnlyPresetFilesInNaturalOrderIgnoringCase)
{
    const auto folder = juce::File::createTempFile ("presets");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    for (const char* name : { "Lead 10.snamp", "lead 2.snamp", "Alpha.snamp", "notes.txt", "beta.SNAMP.bak" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("Sub.snamp").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Sub.snamp/Inner.snamp").replaceWithText ("{}"));

    // By plain text "Lead 10" would come before "lead 2", but natural order compares 2 with 10 as
    // numbers. The folder Sub.snamp is skipped and Inner.snamp inside it is not found, so the
    // listing neither includes folders nor goes into them.
    EXPECT_EQ (fileNames (AmpPresetFiles (folder).list()), juce::StringArray ({ "Alpha.snamp", "lead 2.snamp", "Lead 10.snamp" }));
    EXPECT_TRUE (presetFileNameLess (juce::File ("/x/a2.snamp"), juce::File ("/x/A10.snamp")));
    EXPECT_FALSE (presetFileNameLess (juce::File ("/x/A10.snamp"), juce::File ("/x/a2.snamp")));
    // An empty File selects the default folder in the user's application data.
    EXPECT_EQ (AmpPresetFiles (juce::File()).getFolder(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Vevudurur/Presets"));
    folder.deleteRecursively();
}
