/*
 * These tests build small manifest and winners documents as JSON text, hand them to
 * AuditionProposals and check which proposals fit the processor's parameters and which sound a
 * tone ends up with. An entry carries an "old" and a "new" snapshot of parameter values, and a
 * choice points back to its entry and says which of the two to keep. The helpers make an entry
 * that passes; each test then damages one property of it, so a failure points to one rule. The
 * last test runs the same checks through the processor on the shipped documents instead of made-up
 * ones.
 */
#include "processor/AuditionProposals.h"
#include "support/ProcessorFixture.h"

#include <functional>

namespace
{
constexpr const char* run = "eqmatch-test";
constexpr const char* withdrawnRun = "eqmatch-withdrawn";

juce::var object()
{
    return juce::var (new juce::DynamicObject());
}

class Auditions : public ProcessorFixture
{
protected:
    // The first `keys` parameters at their defaults, "drive" set to a value of its own so
    // snapshots can be told apart.
    juce::var snapshot (int keys, float drive)
    {
        // The values are plain ones, in the parameter's own range, not normalised 0 to 1:
        // convertFrom0to1 turns the default round before it is stored.
        auto result = object();
        const auto& all = processor->getParameters();
        for (int k = 0; k < keys && k < all.size(); ++k)
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[k]))
                result.getDynamicObject()->setProperty (p->getParameterID(), p->convertFrom0to1 (p->getDefaultValue()));
        result.getDynamicObject()->setProperty ("drive", drive);
        return result;
    }

    // The default snapshots differ in "drive" alone, 0.25 for "old" and 0.75 for "new", so reading
    // that one value tells which side was picked. A null analysisRun leaves the property out
    // altogether.
    juce::var entry (const juce::String& id, int tone, const char* analysisRun = run)
    {
        auto e = object();
        auto* o = e.getDynamicObject();
        o->setProperty ("id", id);
        o->setProperty ("recipeSha256", "sha-" + id);
        o->setProperty ("index", tone);
        o->setProperty ("referenceId", toneResourceId (tone));
        o->setProperty ("song", getToneSongName (tone));
        o->setProperty ("tone", getToneName (tone));
        if (analysisRun != nullptr)
            o->setProperty ("analysisRun", analysisRun);
        o->setProperty ("old", snapshot (94, 0.25f));
        o->setProperty ("new", snapshot (94, 0.75f));
        return e;
    }

    // Copies id, index and hash from the entry as it is at the time of the call, so the two agree
    // unless a test changes one of them afterwards.
    static juce::var choice (const juce::var& forEntry, const char* decision)
    {
        auto c = object();
        c.getDynamicObject()->setProperty ("id", forEntry["id"]);
        c.getDynamicObject()->setProperty ("index", forEntry["index"]);
        c.getDynamicObject()->setProperty ("recipeSha256", forEntry["recipeSha256"]);
        c.getDynamicObject()->setProperty ("decision", decision);
        return c;
    }

    // The manifest's run is fixed and only the winners' run can be varied, which is how a test
    // makes the two documents disagree. Both go through JSON text, so the class under test parses
    // them itself.
    static AuditionProposals proposals (const juce::Array<juce::var>& entries, const juce::Array<juce::var>& choices,
                                        const juce::String& winnersRun = run)
    {
        auto manifest = object();
        manifest.getDynamicObject()->setProperty ("version", 1);
        manifest.getDynamicObject()->setProperty ("run", run);
        manifest.getDynamicObject()->setProperty ("entries", entries);
        manifest.getDynamicObject()->setProperty ("withdrawnRuns", juce::Array<juce::var> { "eqmatch-old", withdrawnRun });
        auto winners = object();
        winners.getDynamicObject()->setProperty ("run", winnersRun);
        winners.getDynamicObject()->setProperty ("choices", choices);
        return { juce::JSON::toString (manifest), juce::JSON::toString (winners) };
    }

    // A juce::var holds its object by reference count, so writing through the pointer changes the
    // snapshot inside the entry, with no need to put it back.
    static void set (juce::var& e, const char* snapshotKey, const juce::String& key, const juce::var& value)
    {
        e[snapshotKey].getDynamicObject()->setProperty (key, value);
    }

    const juce::AudioProcessorValueTreeState& tree() const { return processor->parameters; }
};

TEST_F (Auditions, AProposalIsApplicableOnlyWhenItFitsItsToneAndTheParameters)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::var&)> change;
        bool applicable;
    };
    const int all = processor->getParameters().size();
    // The unknown-key case removes "input" and adds "inputs", so the count stays at 94 (94 - 1 +
    // 1) and only the name can cause the refusal. The two drive cases mark the border: 0.1234 lies
    // off the step but in range and passes, 1.5 is out of range and fails.
    const std::vector<Case> cases {
        { "as made", [] (juce::var&) {}, true },
        { "no analysis run", [] (juce::var& e) { e.getDynamicObject()->removeProperty ("analysisRun"); }, true },
        { "every parameter", [&] (juce::var& e) { e.getDynamicObject()->setProperty ("new", snapshot (all, 0.5f)); }, true },
        { "a value inside its step", [] (juce::var& e) { set (e, "new", "drive", 0.1234); }, true },
        { "93 keys", [&] (juce::var& e) { e.getDynamicObject()->setProperty ("old", snapshot (93, 0.5f)); }, false },
        { "a key that is not a parameter ID",
          [] (juce::var& e) { e["new"].getDynamicObject()->removeProperty ("input"); set (e, "new", "inputs", 0); }, false },
        { "a choice value between two choices", [] (juce::var& e) { set (e, "new", "amp", 1.5); }, false },
        { "a float outside its range", [] (juce::var& e) { set (e, "old", "drive", 1.5); }, false },
        { "a snapshot that is not an object", [] (juce::var& e) { e.getDynamicObject()->setProperty ("new", 3); }, false },
        { "a withdrawn run", [] (juce::var& e) { e.getDynamicObject()->setProperty ("analysisRun", withdrawnRun); }, false },
        { "the tone name one byte off",
          [] (juce::var& e) { e.getDynamicObject()->setProperty ("tone", e["tone"].toString() + " "); }, false },
        { "the song of another tone", [] (juce::var& e) { e.getDynamicObject()->setProperty ("song", getToneSongName (0)); }, false },
        { "the resource id of another tone",
          [] (juce::var& e) { e.getDynamicObject()->setProperty ("referenceId", toneResourceId (0)); }, false },
        { "a tone index beyond the table", [] (juce::var& e) { e.getDynamicObject()->setProperty ("index", 231); }, false },
    };
    for (const auto& c : cases)
    {
        // A new entry for each case keeps one case's damage out of the next.
        auto e = entry ("p", 121);
        c.change (e);
        // The choice is made after the change and so repeats a changed index. With index 231, the
        // choice no longer names tone 121 either.
        const auto p = proposals ({ e }, { choice (e, "keep-new") });
        EXPECT_EQ (p.isApplicable (0, tree()), c.applicable) << c.what;
        // A matching choice is present in the passing cases, so the sound must be an object
        // exactly when the proposal is applicable.
        EXPECT_EQ (p.approvedSound (121, tree()).isObject(), c.applicable) << c.what;
    }
}

TEST_F (Auditions, TheFirstApplicableChoiceOfATonePicksItsSnapshot)
{
    const auto fresh = entry ("fresh", 121);
    auto broken = entry ("broken", 121);
    // One key short of the 94 that a snapshot needs at least, which makes the choice for this
    // entry unusable.
    broken.getDynamicObject()->setProperty ("new", snapshot (93, 0.5f));
    const auto other = entry ("other", 122);
    const auto drive = [] (const juce::var& sound) { return (float) sound["drive"]; };

    // Tone 121 has three choices. The first names the broken entry and is skipped, the second
    // keeps "old" and wins with 0.25, and the third would give 0.75 if a later choice could
    // override an earlier one.
    const auto p = proposals ({ broken, fresh, other },
                              { choice (broken, "keep-new"), choice (fresh, "keep-old"), choice (other, "keep-new"),
                                choice (fresh, "keep-new") });
    EXPECT_FLOAT_EQ (drive (p.approvedSound (121, tree())), 0.25f) << "the inapplicable first choice is passed over";
    EXPECT_FLOAT_EQ (drive (p.approvedSound (122, tree())), 0.75f);
    EXPECT_TRUE (p.approvedSound (123, tree()).isVoid()) << "no choice for the tone";

    // Writing to the returned object would also change the stored proposal if both shared one
    // DynamicObject, so the sound is fetched again after the write.
    auto sound = p.approvedSound (122, tree());
    sound.getDynamicObject()->setProperty ("drive", 0.0);
    EXPECT_FLOAT_EQ (drive (p.approvedSound (122, tree())), 0.75f) << "the caller gets a copy";
    EXPECT_FLOAT_EQ (drive (p.proposal (1)["new"]), 0.75f);
    // There are three entries, so 0 to 2 are valid; the index just past the end and a negative one
    // give void.
    EXPECT_TRUE (p.proposal (3).isVoid());
    EXPECT_TRUE (p.proposal (-1).isVoid());

    // The id and the index still match here, so the hash alone must be enough to reject the
    // choice.
    auto misnamed = choice (other, "keep-new");
    misnamed.getDynamicObject()->setProperty ("recipeSha256", "sha-another");
    EXPECT_TRUE (proposals ({ other }, { misnamed }).approvedSound (122, tree()).isVoid());
    EXPECT_TRUE (proposals ({ other }, { choice (other, "keep-both") }).approvedSound (122, tree()).isVoid());
    EXPECT_TRUE (proposals ({ other }, { choice (other, "keep-new") }, "eqmatch-other").approvedSound (122, tree()).isVoid())
        << "decisions of another run";
}

TEST_F (Auditions, DamagedDocumentsGiveNoProposals)
{
    // The manifest breaks off inside its array and the winners text is no JSON at all; queries
    // must still answer instead of failing.
    const AuditionProposals damaged ("{\"entries\": [", "not json");
    EXPECT_EQ (damaged.count(), 0);
    EXPECT_TRUE (damaged.proposal (0).isVoid());
    EXPECT_FALSE (damaged.isApplicable (0, tree()));
    for (int tone : { 0, 121, 230 })
        EXPECT_TRUE (damaged.approvedSound (tone, tree()).isVoid());
}

// Every shipped decision names a proposal whose snapshots the parameters take, unless the
// proposal came from a withdrawn run.
TEST_F (Auditions, TheShippedDecisionsApply)
{
    const auto& manifest = auditionManifest();
    // An assertion that stops the test, since the loop below relies on this count to reach every
    // entry.
    ASSERT_EQ (auditionProposalCount(), manifest["entries"].size());
    ASSERT_GT (auditionProposalCount(), 0);
    juce::StringArray withdrawn;
    // The array pointer is dereferenced unchecked, so the manifest has to contain "withdrawnRuns"
    // as an array, even if it is an empty one.
    for (const auto& r : *manifest["withdrawnRuns"].getArray())
        withdrawn.add (r.toString());

    int applied = 0;
    for (int i = 0; i < auditionProposalCount(); ++i)
    {
        const auto proposal = auditionProposal (i);
        // The check works both ways: a proposal from a withdrawn run that applies fails the test
        // just as a refused one from another run does.
        EXPECT_EQ (processor->isAuditionProposalApplicable (i), ! withdrawn.contains (proposal["analysisRun"].toString()))
            << proposal["id"].toString();
    }
    // Only some tones need an approved sound, so the test asks for at least one and not for a
    // fixed number.
    for (int tone = 0; tone < toneCount; ++tone)
        if (processor->approvedProposalSound (tone).isObject())
            ++applied;
    EXPECT_GT (applied, 0);
}
} // namespace
