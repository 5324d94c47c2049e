#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Approved alternative rigs for some song tones: the audition manifest holds, per proposal, an
// "old" and a "new" parameter snapshot of a tone; the approved-winners list says which of the
// two a listening review kept. Both are read-only product data; nothing records a decision.
class AuditionProposals
{
public:
    // Parses the manifest and the winners list; a document that does not parse gives no proposals.
    AuditionProposals (const juce::String& manifestJson, const juce::String& approvedWinnersJson);

    const juce::var& manifest() const noexcept { return manifestDocument; }
    int count() const noexcept;
    // A copy of entry index, or void when there is none.
    juce::var proposal (int index) const;
    // The proposal's run is not withdrawn, it names its tone exactly as the tone table does,
    // and both of its snapshots fit the parameter tree.
    bool isApplicable (int index, const juce::AudioProcessorValueTreeState& tree) const;
    // A copy of the winning snapshot of the tone's first applicable choice, or void.
    juce::var approvedSound (int tone, const juce::AudioProcessorValueTreeState& tree) const;

private:
    bool isWithdrawn (const juce::var& entry) const;

    juce::var manifestDocument, winnersDocument;
};

// The embedded manifest and winners list, parsed on first use.
const AuditionProposals& embeddedAuditionProposals();
const juce::var& auditionManifest();
int auditionProposalCount();
juce::var auditionProposal (int index);

// An object whose keys are all parameter IDs of the tree, each value finite and unchanged
// (within 0.001) by the parameter's own range and step, with 94 keys (a sound snapshot) or
// one for every parameter.
bool isApplicableParameterSnapshot (const juce::var& snapshot, const juce::AudioProcessorValueTreeState& tree);
