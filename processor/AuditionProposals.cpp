/*
 * Decides which proposed sounds from an embedded manifest may be applied to a tone, and which of
 * them were approved. A proposal counts only if its run is not withdrawn, its tone still matches
 * the table by index, name, song and resource id, and both its old and new sounds fit the
 * parameter tree. Approved choices come from a second document and are joined to manifest entries,
 * passing the same test before a sound is returned. The processor's methods at the end run these
 * checks against its own parameters.
 */
#include "processor/AuditionProposals.h"

#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"

#include "VevudururResources.h"

#include <cmath>

namespace
{
// One of two accepted sizes; the other is the tree's full parameter count. A snapshot of any other
// size is refused before its values are examined.
constexpr int soundSnapshotKeyCount = 94;
constexpr float snapshotTolerance = 0.001f;

const juce::Array<juce::var>& elementsOf (const juce::var& array)
{
    // Static, so the reference returned for a value that is not an array stays valid after the
    // call.
    static const juce::Array<juce::var> none;
    const auto* elements = array.getArray();
    return elements != nullptr ? *elements : none;
}
} // namespace

AuditionProposals::AuditionProposals (const juce::String& manifestJson, const juce::String& approvedWinnersJson)
    : manifestDocument (juce::JSON::parse (manifestJson)), winnersDocument (juce::JSON::parse (approvedWinnersJson))
{
}

int AuditionProposals::count() const noexcept
{
    const auto* entries = manifestDocument["entries"].getArray();
    return entries != nullptr ? entries->size() : 0;
}

juce::var AuditionProposals::proposal (int index) const
{
    if (index < 0 || index >= count())
        return {};
    // A clone, because the manifest is shared: a caller may edit the result without changing later
    // answers.
    return manifestDocument["entries"][index].clone();
}

bool AuditionProposals::isWithdrawn (const juce::var& entry) const
{
    // An entry without a run belongs to none, so no withdrawn run can name it.
    if (! entry.hasProperty ("analysisRun"))
        return false;
    const auto run = entry["analysisRun"].toString();
    // Both sides are compared as text, so a run stored as the number 7 matches "7".
    for (const auto& withdrawn : elementsOf (manifestDocument["withdrawnRuns"]))
        if (withdrawn.toString() == run)
            return true;
    return false;
}

bool AuditionProposals::isApplicable (int index, const juce::AudioProcessorValueTreeState& tree) const
{
    if (index < 0 || index >= count())
        return false;
    const auto& entry = manifestDocument["entries"][index];
    if (! entry.isObject() || isWithdrawn (entry))
        return false;
    const auto& toneValue = entry["index"];
    // The type is tested before converting, since a missing index would turn into 0 and pass for
    // the first tone.
    if (! (toneValue.isInt() || toneValue.isInt64() || toneValue.isDouble()))
        return false;
    const int tone = (int) toneValue;
    if (tone < 0 || tone >= getToneCount())
        return false;
    // An index alone could point to another tone after rows move, so the name, song and profile
    // must agree too. Both sounds are checked because an approved choice may return either one.
    return entry["tone"].toString() == getToneName (tone) && entry["song"].toString() == getToneSongName (tone)
           && entry["referenceId"].toString() == toneResourceId (tone)
           && isApplicableParameterSnapshot (entry["old"], tree) && isApplicableParameterSnapshot (entry["new"], tree);
}

juce::var AuditionProposals::approvedSound (int tone, const juce::AudioProcessorValueTreeState& tree) const
{
    // Choices are used only with the manifest of the same run; a mismatch gives void for every
    // tone.
    if (winnersDocument["run"] != manifestDocument["run"] || ! winnersDocument["choices"].isArray())
        return {};
    const auto& entries = elementsOf (manifestDocument["entries"]);
    for (const auto& choice : elementsOf (winnersDocument["choices"]))
    {
        const auto decision = choice["decision"].toString();
        // Other decisions are skipped, not treated as a rejection, so a later choice for the same
        // tone can still win.
        if ((int) choice["index"] != tone || (decision != "keep-new" && decision != "keep-old"))
            continue;
        for (int i = 0; i < entries.size(); ++i)
        {
            const auto& entry = entries.getReference (i);
            // The id, recipe hash and tone must all agree before the costlier applicability check
            // runs. If no entry passes, the search goes on with the next choice.
            if (entry["id"] == choice["id"] && entry["recipeSha256"] == choice["recipeSha256"]
                && (int) entry["index"] == tone && isApplicable (i, tree))
                return entry[decision == "keep-new" ? "new" : "old"].clone();
        }
    }
    return {};
}

const AuditionProposals& embeddedAuditionProposals()
{
    namespace VR = VevudururResources;
    // Both documents are parsed once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static const AuditionProposals proposals (juce::String::fromUTF8 (VR::EQAuditions_json, VR::EQAuditions_jsonSize),
                                              juce::String::fromUTF8 (VR::ApprovedToneWinners_json,
                                                                      VR::ApprovedToneWinners_jsonSize));
    return proposals;
}

const juce::var& auditionManifest() { return embeddedAuditionProposals().manifest(); }

int auditionProposalCount() { return embeddedAuditionProposals().count(); }

juce::var auditionProposal (int index) { return embeddedAuditionProposals().proposal (index); }

bool isApplicableParameterSnapshot (const juce::var& snapshot, const juce::AudioProcessorValueTreeState& tree)
{
    auto* object = snapshot.getDynamicObject();
    if (object == nullptr)
        return false;
    const auto& properties = object->getProperties();
    if (properties.size() != soundSnapshotKeyCount && properties.size() != tree.processor.getParameters().size())
        return false;
    for (const auto& property : properties)
    {
        const auto* parameter = tree.getParameter (property.name.toString());
        if (parameter == nullptr)
            return false;
        const auto value = static_cast<float> (property.value);
        if (! std::isfinite (value))
            return false;
        // Through the parameter's own range and back: outside it, or off its step grid, the
        // value would not survive being written.
        const auto roundTrip = parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
        // With a range of 0 to 1, 1.2 comes back as 1 and is refused; with whole steps, 2.4 comes
        // back as 2 and is refused too. The tolerance only forgives float rounding.
        if (std::abs (roundTrip - value) > snapshotTolerance)
            return false;
    }
    return true;
}

//==============================================================================
bool HarmosineProcessor::isAuditionProposalApplicable (int index) const
{
    return embeddedAuditionProposals().isApplicable (index, parameters);
}

juce::var HarmosineProcessor::approvedProposalSound (int tone) const
{
    return embeddedAuditionProposals().approvedSound (tone, parameters);
}
