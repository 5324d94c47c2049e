#include "editor/cards/EffectsCard.h"

#include "editor/ToolCard.h"

namespace editorCards
{
EffectsCard::EffectsCard() { setTitle ("Effects workspace"); }

void EffectsCard::paint (juce::Graphics& g) { paintPanel (g, getLocalBounds().toFloat().reduced (0.5f), 12.0f); }
} // namespace editorCards
