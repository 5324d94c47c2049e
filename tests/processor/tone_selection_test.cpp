/*
 * Checks what choosing a tone does to a processor: which table row ends up selected, which
 * parameters are written and in what order, what status and match state is left behind, and when a
 * choice is refused. The fixture cases put parameters or flags into a known state, call selectTone
 * and read the result back through the processor. Rig values come from processor->toneRigSources,
 * a set of tables and callables, so a case can swap in small documents before the call. The tests
 * at the end need no processor: they check the default tables against toneTable and how the
 * embedded documents are cached. Rows are named by literal index, so inserting or reordering rows
 * in toneTable shifts what these cases expect.
 */
#include "support/ProcessorFixture.h"

#include "library/ToneTable.h"
#include "processor/ToneSelection.h"

#include <cstring>
#include <map>
#include <thread>

namespace
{
// These must be the same ids as the keys of sessionValues: withSessionKeysAndUnknown looks each
// one up with at(), which throws for a missing key.
const char* const sessionKeys[] = { "input", "output", "gate", "gateOn", "source",
                                    "mode", "amount", "link", "matchStyle", "transpose" };

// Plain session values away from every default.
const std::map<juce::String, float> sessionValues { { "input", 3.0f },  { "output", -4.0f }, { "gate", -60.0f },
                                                    { "gateOn", 1.0f }, { "source", 1.0f },  { "mode", 2.0f },
                                                    { "amount", 0.7f }, { "link", 0.3f },    { "matchStyle", 0.0f },
                                                    { "transpose", -2.0f } };

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    // The returned var takes a counted reference to the object, so the raw pointer needs no
    // delete.
    auto* o = new juce::DynamicObject();
    for (const auto& [key, value] : properties)
        o->setProperty (key, value);
    return juce::var (o);
}

// The object with the session keys written over it; an unknown key first, so that a writer that
// stopped at it would miss everything after.
juce::var withSessionKeysAndUnknown (const juce::var& properties)
{
    // The argument must hold an object, because its DynamicObject is dereferenced below without a
    // check.
    auto* o = new juce::DynamicObject();
    o->setProperty ("noSuchParameter", 5.0);
    // One more than the session value, so a source that leaks through is visible: input would read
    // 4 where the session has 3.
    for (const char* key : sessionKeys)
        o->setProperty (key, sessionValues.at (key) + 1.0f);
    // Copied last, so a property passed in by the caller would win over a session key of the same
    // name.
    for (const auto& p : properties.getDynamicObject()->getProperties())
        o->setProperty (p.name, p.value);
    return juce::var (o);
}

// Snapshot of the normalised values (0 to 1) by parameter id, so two snapshots can be compared as
// a whole. Parameters that are not ranged are left out.
std::map<juce::String, float> allValues (HarmosineProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();
    return values;
}

// Finds the table row with this name and song, both compared exactly. Returns -1 with matches 0
// when there is none; with several, it returns the last one and matches tells how many, so callers
// must check matches to know that the key is unique.
int rowOfEntry (const char* name, const char* song, int& matches)
{
    int row = -1;
    matches = 0;
    for (int tone = 0; tone < toneCount; ++tone)
        if (std::strcmp (toneTable[tone].name, name) == 0 && std::strcmp (toneTable[tone].song, song) == 0)
            row = tone, ++matches;
    return row;
}

// The whole status text for a tone with neither a performance to reuse nor a built-in
// transposition; the other endings are spelled out in the status text test.
juce::String selectedText (int tone) { return getToneName (tone) + " selected. Rig starting point loaded; play once to calibrate."; }
} // namespace

// Adds the session-value checks to the processor fixture. SetUp builds a new processor for each
// test, so sources and flags changed by one test do not reach the next.
class ToneSelection : public ProcessorFixture
{
protected:
    // Call this before selectTone; expectSessionValuesKept then compares against the same map.
    void setSessionValues()
    {
        for (const auto& [id, value] : sessionValues)
            setPlain (id, value);
    }

    // The context names the row or case in the failure message, since callers run this inside
    // loops.
    void expectSessionValuesKept (const juce::String& context)
    {
        for (const auto& [id, value] : sessionValues)
            EXPECT_NEAR (processor->getParameterValue (id), value, 1e-3f) << id << " after " << context;
    }

    // Compares in plain units. The tolerance absorbs the rounding of a float that went to the 0 to
    // 1 range and back.
    void expectPlain (const juce::String& id, float expected, const juce::String& context)
    {
        EXPECT_NEAR (processor->getParameterValue (id), expected, 1e-3f) << id << " for " << context;
    }
};

// No tone is selected here: the state comes from constructing the processor, which already counts
// as one selection, hence the counter of 1.
TEST_F (ToneSelection, TheDefaultToneIsTheFirstListedRow)
{
    EXPECT_EQ (processor->currentTone.load(), 121);
    EXPECT_EQ (processor->getStatusText(), selectedText (121));
    EXPECT_EQ (processor->getReferenceCurve().name, getToneName (121));
    EXPECT_TRUE (processor->getReferenceCurve().valid);
    EXPECT_EQ (processor->calibrationCounter.load(), 1);
    EXPECT_FLOAT_EQ (processor->getParameterValue ("amp"), (float) toneTable[121].amp);
}

TEST_F (ToneSelection, IndexIsClampedAndTheSupersededTakeReplaced)
{
    // Below the range goes to row 0 and above it to row 230. Row 185 is redirected to 186, while
    // its neighbour 187 is taken as asked.
    const struct
    {
        int requested, selected;
    } cases[] = { { -3, 0 }, { 400, 230 }, { 185, 186 }, { 187, 187 } };
    for (const auto& c : cases)
    {
        const int counter = processor->calibrationCounter.load();
        // Both flags are raised first, so reading false afterwards proves that this selection
        // cleared them.
        processor->matchValid = true;
        processor->levelsValid = true;
        processor->selectTone (c.requested);
        EXPECT_EQ (processor->currentTone.load(), c.selected) << c.requested;
        EXPECT_EQ (processor->calibrationCounter.load(), counter + 1) << c.requested;
        EXPECT_FALSE (processor->matchValid.load()) << c.requested;
        EXPECT_FALSE (processor->levelsValid.load()) << c.requested;
        EXPECT_TRUE (processor->getStatusText().startsWith (getToneName (c.selected) + " selected.")) << c.requested;
        EXPECT_EQ (processor->getReferenceCurve().name, getToneName (c.selected)) << c.requested;
        EXPECT_FALSE (processor->getLiveCurve().valid) << c.requested;
    }
}

TEST_F (ToneSelection, TempoIsSetOnlyWhenTheSongHasOne)
{
    const struct
    {
        int tone;
        float bpm; // 0: the song has none and the tempo stays
    } cases[] = { { 0, 138.0f }, { 123, 75.0f }, { 121, 145.0f }, { 183, 107.0f }, { 187, 0.0f }, { 150, 0.0f } };
    for (const auto& c : cases)
    {
        // Written again before each case, so a tempo left by the row before cannot pass for one
        // that stayed: row 183 leaves 107, and row 187 must still read 77.
        setPlain ("globalBpm", 77.0f);
        processor->selectTone (c.tone);
        expectPlain ("globalBpm", c.bpm > 0.0f ? c.bpm : 77.0f, "row " + juce::String (c.tone));
    }
}

TEST_F (ToneSelection, StatusTextNamesTheToneTheReuseAndTheBuiltInTransposition)
{
    const juce::String fresh = " selected. Rig starting point loaded; play once to calibrate.";
    const juce::String reused = " selected. Reusing this session's performance...";
    // The ending is built from two independent parts. Row 230 with a learnt performance gets the
    // reuse sentence followed by the -1 st note, row 186 the reuse sentence alone.
    const struct
    {
        int tone;
        bool learnt;
        juce::String ending;
    } cases[] = {
        { 123, false, fresh },
        { 126, false, fresh + " Built-in -1 st; global transpose adds to this." },
        { 152, false, fresh + " Built-in -12 st; global transpose adds to this." },
        { 186, true, reused },
        { 230, true, reused + " Built-in -1 st; global transpose adds to this." },
    };
    for (const auto& c : cases)
    {
        // What a finished learn leaves behind: the capture is cached and the processor idle.
        processor->cachedPerformanceAvailable = c.learnt;
        // Starts at the opposite of the expected result, so the selection has to write the flag
        // both ways: set it when a performance is cached and clear it when none is.
        processor->applyCachedRequested = ! c.learnt;
        processor->selectTone (c.tone);
        EXPECT_EQ (processor->getStatusText(), getToneName (c.tone) + c.ending);
        EXPECT_EQ (processor->applyCachedRequested.load(), c.learnt) << c.tone;
    }
}

TEST_F (ToneSelection, RefusedWhileLearningAndInAmpMode)
{
    // Counts parameter notifications. A refusal has to show zero, which also catches a write that
    // is later put back and would leave equal snapshots.
    struct Recorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++writes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int writes = 0;
    } recorder;

    // Passes 1 to 5 try the learn states with amp mode off; pass 6 sets the learn state to 0 and
    // turns amp mode on, so that each reason for refusing is tested by itself.
    for (int state = 1; state <= 6; ++state)
    {
        const bool ampMode = state == 6;
        processor->learnState = ampMode ? 0 : state;
        processor->ampMode = ampMode;
        processor->setStatusText ("before");
        const auto values = allValues (*processor);
        const int counter = processor->calibrationCounter.load();
        // With a cached performance, an accepted selection would set applyCachedRequested, and it
        // would clear the two flags below. Finding all three untouched shows that the refusal
        // comes before any of these steps.
        processor->cachedPerformanceAvailable = true;
        processor->matchValid = true;
        processor->levelsValid = true;

        // The qualified name calls the base class's own function. The listener is registered after
        // the setup, so that it counts just what selectTone writes, and it is removed before the
        // snapshot is compared.
        processor->juce::AudioProcessor::addListener (&recorder);
        processor->selectTone (190);
        processor->juce::AudioProcessor::removeListener (&recorder);

        const auto context = ampMode ? juce::String ("amp mode") : "learn state " + juce::String (state);
        EXPECT_EQ (recorder.writes, 0) << context;
        EXPECT_EQ (allValues (*processor), values) << context;
        EXPECT_EQ (processor->currentTone.load(), 121) << context;
        EXPECT_EQ (processor->calibrationCounter.load(), counter) << context;
        EXPECT_TRUE (processor->matchValid.load()) << context;
        EXPECT_TRUE (processor->levelsValid.load()) << context;
        EXPECT_FALSE (processor->applyCachedRequested.load()) << context;
        EXPECT_EQ (processor->getStatusText(), "before") << context;
        EXPECT_EQ (processor->getReferenceCurve().name, getToneName (121)) << context;
    }
}

// Every source of rig values names the session keys, an unknown key and keys that a later
// source names again; the later source wins, whichever rig document the tone has.
TEST_F (ToneSelection, LaterSourcesWinAndSessionKeysNeverChange)
{
    // The order matters: profileDocument below tests for rig >= Rig::family to cover both family
    // cases.
    enum class Rig { overrides, ownRig, family, familyOfAnotherTone };
    const struct
    {
        int tone;
        Rig rig;
    } cases[] = { { 121, Rig::overrides }, { 126, Rig::ownRig }, { 186, Rig::family }, { 186, Rig::familyOfAnotherTone } };

    for (const auto& c : cases)
    {
        const auto context = "row " + juce::String (c.tone) + " rig " + juce::String ((int) c.rig);
        const auto& row = toneTable[c.tone];
        const auto id = toneResourceId (c.tone), name = getToneName (c.tone), song = getToneSongName (c.tone);
        auto& sources = processor->toneRigSources;
        // The first entry shares the song but not the name and must be skipped. The other two both
        // match, and the last one wins: delayTone 0.6, roomIr 9 and chorusMix 0.4 are expected
        // below, not 0.1, 7 and 0.0.
        sources.effectDefaults = { { "other", row.song, 0.8f, 0.9f, 1, 5, 0.9f, 3.0f, 0.9f },
                                   { row.name, row.song, 0.1f, 0.1f, 0, 7, 0.0f, 2.0f, 0.2f },
                                   { row.name, row.song, 0.15f, 0.6f, 1, 9, 0.4f, 2.5f, 0.3f } };
        // synthSub 0.12 and synthLevel 2 must arrive from here, while the approved sound replaces
        // synthSquare with 0.22.
        sources.synthDefaults = { { row.name, row.song, 0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.2f, 2.0f } };
        sources.approvedSound = [] (const HarmosineProcessor&, int)
        {
            return withSessionKeysAndUnknown (object ({ { "drive", 0.21 }, { "synthSquare", 0.22 }, { "delayFeedback", 0.23 },
                                                        { "reverb", 0.5 }, { "reverbDecay", 3.0 }, { "doubler", 0.24 } }));
        };
        // Two values are strings on purpose: "12 dB" has to arrive as 12 and "loud", which holds
        // no number, as 0. The drive, reverb, reverbDecay and doubler entries compete with those
        // of the approved sound.
        const auto rigParameters = withSessionKeysAndUnknown (
            object ({ { "drive", 0.31 }, { "reverb", 0.0 }, { "reverbDecay", 4.0 }, { "doubler", 0.33 }, { "duration", 0 },
                      { "metronomeBeats", 7 }, { "globalBpm", 200.0 }, { "cleanGain", "12 dB" }, { "pedalTone", "loud" } }));
        // One document serves as own rig and as family rig. Under the name "Another part" it must
        // not be applied, although its song still matches.
        const auto rigDocument = object ({ { "song", song },
                                           { "name", c.rig == Rig::familyOfAnotherTone ? juce::String ("Another part") : name },
                                           { "rig", object ({ { "parameters", rigParameters } }) } });
        const juce::var none;
        // Captures by copy, because the processor keeps these callables after this pass of the
        // loop and its locals have ended.
        sources.rigOverrides = [=]
        {
            juce::Array<juce::var> tones;
            // A decoy with the right id and song but another name. Were it accepted, drive would
            // read 0.9 instead of 0.31 or 0.21.
            tones.add (object ({ { "id", id }, { "song", song }, { "name", "Another part" },
                                 { "parameters", object ({ { "drive", 0.9 } }) } }));
            if (c.rig == Rig::overrides)
                tones.add (object ({ { "id", id }, { "song", song }, { "name", name }, { "parameters", rigParameters } }));
            return object ({ { "tones", tones } });
        };
        // A void var stands for a tone that has no such document.
        sources.ownRigDocument = [=] { return c.rig == Rig::ownRig ? rigDocument : none; };
        sources.profileDocument = [=] (int) { return c.rig >= Rig::family ? rigDocument : none; };
        // Two companions for the same tone: the first mix, 0.44, has to win over 0.9, the reverse
        // of the effect entries, where the last match wins.
        sources.reverbCompanions = [=]
        {
            juce::Array<juce::var> rows;
            for (double mix : { 0.44, 0.9 })
                rows.add (object ({ { "reference", id }, { "mix", mix } }));
            return object ({ { "rows", rows } });
        };

        // Set again in each pass, since the own-rig case before would otherwise leave duration 0,
        // metronomeBeats 7 and globalBpm 200 for the family case to inherit.
        setSessionValues();
        setPlain ("duration", 2.0f);
        setPlain ("metronomeBeats", 5.0f);
        setPlain ("globalBpm", 77.0f);
        processor->selectTone (c.tone);

        // The family document of another part is read but not applied, so that case must end with
        // the values of the approved sound.
        const bool rigApplies = c.rig != Rig::familyOfAnotherTone;
        const bool family = c.rig == Rig::family;
        expectSessionValuesKept (context);
        expectPlain ("drive", rigApplies ? 0.31f : 0.21f, context);
        expectPlain ("synthSquare", 0.22f, context);
        expectPlain ("synthSub", 0.12f, context);
        expectPlain ("synthLevel", 2.0f, context);
        expectPlain ("delayFeedback", 0.23f, context);
        expectPlain ("delayTone", 0.6f, context);
        expectPlain ("roomIr", 9.0f, context);
        expectPlain ("chorusMix", 0.4f, context);
        // Without the rig these two show the values that the selection or the defaults give, so 12
        // and 0 can come just from the converted strings.
        expectPlain ("cleanGain", rigApplies ? 12.0f : 0.0f, context);
        expectPlain ("pedalTone", rigApplies ? 0.0f : 0.5f, context);
        // The switches are read back before the family rig and the reverb fixes come after them.
        expectPlain ("reverb", rigApplies ? 0.0f : 0.5f, context);
        // Example: the approved sound sets reverb to 0.5. An overriding or own rig lowers it to 0
        // before the switch is derived, so the switch is off; a family rig lowers it afterwards,
        // so the switch stays on with a mix of 0.
        expectPlain ("reverbOn", (family || ! rigApplies) ? 1.0f : 0.0f, context);
        expectPlain ("chorusOn", 1.0f, context);
        // The reverb fix puts 1.5 in place of the 4.0 of an overriding or own rig and of the
        // approved sound's 3.0. The 4.0 of a matching family rig survives it.
        expectPlain ("reverbDecay", family ? 4.0f : 1.5f, context);
        // A family rig keeps the learn window, the metronome and the part's tempo (111 for row 186).
        const bool rigWritesAll = c.rig == Rig::overrides || c.rig == Rig::ownRig;
        expectPlain ("duration", rigWritesAll ? 0.0f : 2.0f, context);
        expectPlain ("metronomeBeats", rigWritesAll ? 7.0f : 5.0f, context);
        expectPlain ("globalBpm", rigWritesAll ? 200.0f : 111.0f, context);
        // The first companion of the tone wins over every earlier doubler.
        expectPlain ("doubler", 0.44f, context);
        // Set because the tone has a companion; the plain rows tested further down expect 0.
        expectPlain ("doublerAdditive", 1.0f, context);
    }
}

// Runs with the sources the processor was built with, so it checks that the real documents are
// found and matched to the right rows.
TEST_F (ToneSelection, ShippedRigDocumentsReachTheirTones)
{
    const struct
    {
        int tone;
        const char* id;
        // Row 124 is the counter-example: it keeps the treble of its table row and an eq6500 of 0.
        // It is selected straight after row 125, so the -1 dB set there must not carry over.
        float value;
    } cases[] = { { 122, "presence", 0.46f }, { 122, "eq2200", 1.5f }, { 125, "treble", 0.48f }, { 125, "eq6500", -1.0f },
                  { 124, "treble", toneTable[124].treble }, { 124, "eq6500", 0.0f },
                  { 126, "duration", 2.0f } }; // the own rig's learn window covers the whole intro
    for (const auto& c : cases)
    {
        processor->selectTone (c.tone);
        expectPlain (c.id, c.value, "row " + juce::String (c.tone));
    }
}

// With no later source to change them, the mixes come straight from the table row, and each switch
// is on exactly when its mix is above 0.
TEST_F (ToneSelection, SwitchesOfAPlainRowFollowItsMixes)
{
    // The assertion below guards the choice of rows: once one of them gets an approved sound, the
    // table values are no longer the expected result, and another row is needed.
    for (int tone : { 0, 1 })
    {
        // Rows without effect entry, proposal, rig document or companion.
        ASSERT_FALSE (processor->approvedProposalSound (tone).isObject()) << tone;
        processor->selectTone (tone);
        const auto context = "row " + juce::String (tone);
        expectPlain ("chorusMix", 0.0f, context);
        expectPlain ("chorusOn", 0.0f, context);
        expectPlain ("delayOn", toneTable[tone].delay > 0.0f ? 1.0f : 0.0f, context);
        expectPlain ("reverbOn", toneTable[tone].reverb > 0.0f ? 1.0f : 0.0f, context);
        expectPlain ("doublerAdditive", 0.0f, context);
        expectPlain ("doubler", toneTable[tone].doubler, context);
    }
}

TEST_F (ToneSelection, EveryRowSelectsWithEveryParameterInRange)
{
    // Set once, before the loop: the values have to survive the whole run of selections, not just
    // one.
    setSessionValues();
    for (int tone = 0; tone < toneCount; ++tone)
    {
        processor->selectTone (tone);
        // Row 185 is superseded and resolves to 186, so its name, status text and curve are those
        // of 186.
        const int selected = tone == 185 ? 186 : tone;
        ASSERT_EQ (processor->currentTone.load(), selected);
        EXPECT_TRUE (processor->getStatusText().startsWith (getToneName (selected) + " selected. ")) << tone;
        const auto curve = processor->getReferenceCurve();
        EXPECT_TRUE (curve.valid && curve.name == getToneName (selected)) << tone;
        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            // The range check needs a ranged parameter, so adding one of another kind to the
            // processor fails here instead of being skipped.
            ASSERT_NE (ranged, nullptr);
            const auto& range = ranged->getNormalisableRange();
            const auto plain = processor->getParameterValue (ranged->getParameterID());
            // Compared in plain units against the parameter's own range; the finite check gives
            // NaN and infinity a failure of their own.
            EXPECT_TRUE (std::isfinite (plain) && plain >= range.start && plain <= range.end)
                << ranged->getParameterID() << " = " << plain << " for row " << tone;
        }
        expectSessionValuesKept ("row " + juce::String (tone));
    }
}

// Each write of a selection reaches the listeners on the message thread, in the order of the
// steps, with the write already readable, no processor lock held and the status text not yet
// replaced.
TEST_F (ToneSelection, ListenersSeeEveryWriteInOrderWithoutALockHeld)
{
    // Listener and probe thread in one. The callback asks the thread to take the processor lock
    // and waits for its answer: if the selecting thread still held the lock while notifying, the
    // thread would be stuck and the answer would not come. Probing from the callback's own thread
    // would prove nothing with a re-entrant lock.
    struct Recorder : juce::AudioProcessorListener, juce::Thread
    {
        // The thread starts in the constructor body, when the events and arrays it shares with the
        // callback have been built.
        explicit Recorder (HarmosineProcessor& p) : juce::Thread ("lock probe"), processor (p) { startThread(); }
        ~Recorder() override
        {
            // The exit flag goes up before the wake-up, so that run() sees it as soon as its
            // endless wait returns. stopThread (-1) then waits without a limit, which keeps the
            // members alive until the thread has ended.
            signalThreadShouldExit();
            request.signal();
            stopThread (-1);
        }

        // Takes the processor lock from another thread whenever a listener asks it to.
        void run() override
        {
            for (;;)
            {
                // The event resets itself when a wait returns, so one signal leads to one probe.
                request.wait (-1);
                if (threadShouldExit())
                    return;
                processor.getReferenceCurve();
                answered.signal();
            }
        }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // The callback delivers an index and a normalised value; the id and the plain value
            // are worked out from the parameter at that index.
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
            const auto id = parameter->getParameterID();
            ids.add (id);
            if (! juce::MessageManager::existsAndIsCurrentThread())
                offMessageThread.add (id);
            // Holds distinct texts, so a single "before" at the end means that no notification saw
            // the new status.
            statusesSeen.addIfNotAlreadyThere (processor.getStatusText());
            // Reads the parameter back inside the callback: a difference means that listeners were
            // told before the value was stored.
            if (std::abs (processor.getParameterValue (id) - parameter->convertFrom0to1 (value)) > 1e-3f)
                unreadable.add (id);
            if (blocked.isEmpty()) // one refusal tells; waiting on every write would only be slow
            {
                request.signal();
                // One second without an answer counts as a held lock.
                if (! answered.wait (1000))
                    blocked.add (id);
            }
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        HarmosineProcessor& processor;
        juce::WaitableEvent request, answered;
        juce::StringArray ids, offMessageThread, statusesSeen, unreadable, blocked;
    };

    // A known text that differs from the final one, so the callback can tell whether the status
    // was replaced too early.
    processor->setStatusText ("before");
    Recorder recorder (*processor);
    processor->juce::AudioProcessor::addListener (&recorder);
    const int tone = 123; // a live-cut tone with a reverb companion and a tempo
    processor->selectTone (tone);
    // Must come before the recorder goes out of scope, or the processor would keep a pointer to a
    // destroyed listener.
    processor->juce::AudioProcessor::removeListener (&recorder);

    // Comparing with an empty list, not just testing for emptiness, makes a failure print the ids
    // concerned.
    EXPECT_EQ (recorder.offMessageThread, juce::StringArray());
    EXPECT_EQ (recorder.blocked, juce::StringArray());
    EXPECT_EQ (recorder.unreadable, juce::StringArray());
    EXPECT_EQ (recorder.statusesSeen, juce::StringArray ("before"));
    EXPECT_EQ (processor->getStatusText(), selectedText (tone));

    // Sample ids from the successive steps, in the order in which each is first written.
    // doublerAdditive and doubler also appear in the companion step, which is checked separately
    // below.
    const char* const stepOrder[] = { "globalBpm", "doublerAdditive", "board2Type", "board12Position", "cleanGain",
                                      "eq6500", "gEq31", "gEq16000", "pedalOn", "master", "amp", "drive", "cabOn",
                                      "doubler", "delayFeedback", "chorusDepth", "delaySync", "synthSquare",
                                      "synthLevel", "delayOn", "chorusOn", "reverbOn", "reverbDecay", "reverbTone" };
    int previous = -1;
    for (const char* id : stepOrder)
    {
        // indexOf gives the first write, or -1 for an id that was never written; -1 cannot exceed
        // previous, so a missing write fails too.
        const int first = recorder.ids.indexOf (id);
        EXPECT_GT (first, previous) << id;
        previous = first;
    }
    // The companion comes last.
    EXPECT_GT (recorder.ids.indexOf ("doublerAdditive", false, recorder.ids.indexOf ("reverbTone")), 0);
    // doubler is written earlier as well, so this looks at the final entry of the list instead of
    // searching for the id.
    EXPECT_EQ (recorder.ids[recorder.ids.size() - 1], "doubler");
}

// Entries are matched by name and song text, so renaming a tone in toneTable without its entry
// leaves matches at 0 and fails here.
TEST (ToneDefaultTables, EachEntryKeysOneRowInRowOrder)
{
    int previous = -1;
    for (const auto& entry : toneEffectDefaults)
    {
        int matches = 0;
        const int row = rowOfEntry (entry.name, entry.song, matches);
        EXPECT_EQ (matches, 1) << entry.name;
        // Strictly rising rows also rule out two entries for the same row.
        EXPECT_GT (row, previous) << entry.name;
        EXPECT_TRUE (row >= 8 && row <= 116) << entry.name;
        previous = row;
    }
    // The synth entries are not in row order, so their rows are listed one by one. A new entry
    // needs its row added here: the array grows with the count, and the missing element would be
    // 0.
    const int synthRows[toneSynthDefaultCount] = { 135, 119, 120 };
    for (int k = 0; k < toneSynthDefaultCount; ++k)
    {
        int matches = 0;
        // This call also fills matches, so the uniqueness check has to follow it.
        EXPECT_EQ (rowOfEntry (toneSynthDefaults[k].name, toneSynthDefaults[k].song, matches), synthRows[k]);
        EXPECT_EQ (matches, 1) << k;
    }
}

TEST (ToneRigDocuments, KeptDocumentsAreParsedOnceAcrossThreadsAndFamilyRigsAfresh)
{
    const auto sources = embeddedToneRigSources();
    for (const auto& kept : { sources.rigOverrides, sources.ownRigDocument, sources.reverbCompanions })
    {
        // Sized before the threads start, so that each thread writes its own element without a
        // lock and the vector never reallocates under them.
        std::vector<const juce::DynamicObject*> seen (8, nullptr);
        std::vector<std::thread> threads;
        // k is captured by value because the loop changes it while the threads run. Eight first
        // calls may overlap, and a second parse would show up as a different object address.
        for (size_t k = 0; k < seen.size(); ++k)
            threads.emplace_back ([&, k] { seen[k] = kept().getDynamicObject(); });
        // Joined before seen is read, which makes the threads' writes visible here.
        for (auto& thread : threads)
            thread.join();
        ASSERT_NE (seen[0], nullptr);
        for (const auto* object : seen)
            EXPECT_EQ (object, seen[0]);
        EXPECT_EQ (kept().getDynamicObject(), seen[0]);
    }
    // Both results are held while their addresses are compared; if the first were released, the
    // second could be allocated at the same address and look shared.
    const auto first = sources.profileDocument (186), second = sources.profileDocument (186);
    ASSERT_TRUE (first["rig"]["parameters"].isObject());
    EXPECT_NE (first.getDynamicObject(), second.getDynamicObject());
}
