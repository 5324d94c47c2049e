#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The processor's 216 parameters in their fixed creation order: the order the host sees,
// and the order in which sound snapshots walk them.
using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Slot index k from 0; slot 0 is the single pedal of earlier layouts with its own IDs.
juce::String pedalSlotParameterId (int slotIndex, const juce::String& field);
juce::String micParameterId (int micIndex, const juce::String& field);
const juce::StringArray& pedalTypeNames();

// The ten graphic-equaliser bands, lowest first.
constexpr int graphicEqBandCount = 10;
extern const char* const graphicEqParameterIds[graphicEqBandCount];

void addFloatParameter (ParameterList& list, const juce::String& id, const juce::String& name, float min, float max, float defaultValue);
void addChoiceParameter (ParameterList& list, const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex);
void addBoolParameter (ParameterList& list, const juce::String& id, const juce::String& name, bool defaultValue);
void addIntParameter (ParameterList& list, const juce::String& id, const juce::String& name, int min, int max, int defaultValue);
void addPedalSlotParameters (ParameterList& list, int slotIndex);
