/*
 * Declares the plug-in's adjustable parameters, with their ids, display names, ranges and
 * defaults, and hands them over as one JUCE layout. createParameterLayout fills a list through
 * small typed helpers, while repeated groups such as pedal slots and microphones get their ids
 * from functions that turn an index and a field into a string. Ids must be unique, and they are
 * the keys by which saved state and other code find a parameter. The order of the calls becomes
 * the parameter order, so inserting one in the middle shifts the index of those after it.
 */
#include "processor/ParameterLayout.h"

namespace
{
// A choice parameter holds the position in its list, not the text, so reordering changes what a
// saved value selects. Hosts see the index divided by the last index: entry 1 of these nine is 1 /
// 8 = 0.125, and adding a tenth entry would move it to 1 / 9.
const juce::StringArray ampChoices { "Clean tube", "British head capture", "515 / V30 full rig", "515 red capture",
                                     "515 blue capture", "Mega boogie 4 full rig", "Slow 1000 lead rig",
                                     "Sexi Super Lead capture", "Guitar synth" };

const juce::StringArray cabinetChoices { "Green Speakers / Six Oh Six IR", "Green Speakers / Fifty Seven IR",
                                         "Classic Thirty / Fifty Seven IR", "Plateau Thirty / Fifty Seven IR",
                                         "Twelve L 4x12 / Blend IR" };

// addMicParameters picks its defaults from this list by number: 0 is "Fifty Seven" and 8 is
// "Ribbon 121". An entry inserted before either one would change that microphone's default.
const juce::StringArray micModelChoices { "Fifty Seven", "Fifty Seven angled", "Dynamic 409", "Four Twenty One",
                                          "Condenser 184", "Condenser 414", "Condenser 4006", "Condenser 67",
                                          "Ribbon 121", "Ribbon 121 sideways", "Ribbon 160" };

const juce::StringArray referenceCabinetChoices { "First player clean cabinet (reference)",
                                                  "First player crunch cabinet (reference)",
                                                  "First player lead cabinet (reference)",
                                                  "Second player smooth cabinet (reference)",
                                                  "Second player headroom cabinet (reference)",
                                                  "Second player signature cabinet (reference)" };

// Index 0 gives microphone A and any other index gives B, so a third call would register B's ids a
// second time.
void addMicParameters (ParameterList& list, int micIndex)
{
    const bool isA = micIndex == 0;
    // With no field the function returns the bare prefix, "micA" or "micB", which then starts both
    // the ids and the display names, as in "micAType" and "micA model".
    const juce::String prefix = micParameterId (micIndex, {});
    addChoiceParameter (list, prefix + "Type", prefix + " model", micModelChoices, isA ? 0 : 8);
    addChoiceParameter (list, prefix + "Speaker", prefix + " speaker", { "Speaker A", "Speaker B" }, 0);
    // Only microphone A starts switched on, so the default setup has a single active microphone.
    addBoolParameter (list, prefix + "On", prefix + "On", isA);
    addBoolParameter (list, prefix + "Phase", prefix + "Phase", false);
    addFloatParameter (list, prefix + "Position", prefix + " radial position", 0.0f, 1.0f, isA ? 0.4f : 0.7f);
    addFloatParameter (list, prefix + "Distance", prefix + " distance", 0.0f, 1.0f, isA ? 0.5f : 0.25f);
    addFloatParameter (list, prefix + "Level", prefix + " level dB", -40.0f, 6.0f, 0.0f);
    addFloatParameter (list, prefix + "Pan", prefix + " pan", -50.0f, 50.0f, 0.0f);
}
} // namespace

// The list is built on the first call, so it is ready even for a caller that runs while other
// files' static objects are still being set up. Entry 0, "Empty", is the default type of each
// pedal slot.
const juce::StringArray& pedalTypeNames()
{
    static const juce::StringArray names { "Empty", "Gold grit +", "Lift boost", "Sweep wah",
                                           "Green trail 9", "Sun drive 1", "Soft squeeze", "Orbit octave" };
    return names;
}

// The order runs from the lowest to the highest band and must match graphicNames in
// createParameterLayout, because the two arrays are paired by index.
const char* const graphicEqParameterIds[graphicEqBandCount] = { "gEq31", "gEq62", "gEq125", "gEq250", "gEq500",
                                                               "gEq1000", "gEq2000", "gEq4000", "gEq8000", "gEq16000" };

// Slot indices count from 0. Slot 0 has its own unnumbered ids, and some do not resemble the
// field: "Tight" is "boostTight" and "Compression" is "compressAmount". Later slots use the
// one-based number, so slot 1 with "Drive" gives "board2Drive". A negative index is treated as
// slot 0.
juce::String pedalSlotParameterId (int slotIndex, const juce::String& field)
{
    if (slotIndex <= 0)
    {
        if (field == "Type") return "pedal";
        if (field == "On") return "pedalOn";
        if (field == "Drive") return "pedalDrive";
        if (field == "Level") return "pedalLevel";
        if (field == "Tone") return "pedalTone";
        if (field == "Tight") return "boostTight";
        if (field == "Compression") return "compressAmount";
        if (field == "Attack") return "compressAttack";
        // "Position" ends here, and so does any field not listed above. A new field therefore
        // needs its own line before this one, or slot 0 would share the wah id for it.
        return "wahPosition";
    }
    return "board" + juce::String (slotIndex + 1) + field;
}

juce::String micParameterId (int micIndex, const juce::String& field)
{
    return juce::String ("mic") + (micIndex == 0 ? "A" : "B") + field;
}

// Values move linearly, as the skew is 1, and snap to steps of 0.001 in the parameter's own unit.
// For a range of 0.7 to 8 seconds, the host's 0.5 becomes 0.7 + 0.5 * 7.3 = 4.35 seconds. The
// default is given in the same unit, not as a 0..1 value.
void addFloatParameter (ParameterList& list, const juce::String& id, const juce::String& name, float min, float max, float defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                                 juce::NormalisableRange<float> (min, max, 0.001f, 1.0f),
                                                                 defaultValue));
}

// The default is an index into choices and must lie inside the list.
void addChoiceParameter (ParameterList& list, const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
}

void addBoolParameter (ParameterList& list, const juce::String& id, const juce::String& name, bool defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
}

// Both ends belong to the range, so -12 to 12 gives 25 settings.
void addIntParameter (ParameterList& list, const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, min, max, defaultValue));
}

// Registers the nine parameters of one slot from index 1 upwards. It must not be called for slot
// 0, whose ids createParameterLayout adds one by one; a second registration would duplicate them.
void addPedalSlotParameters (ParameterList& list, int slotIndex)
{
    // The displayed number is one-based like the id, so slot index 1 shows as "Pedal slot 2" and
    // uses "board2" ids.
    const juce::String prefix = "Pedal slot " + juce::String (slotIndex + 1) + " ";
    const auto id = [slotIndex] (const char* field) { return pedalSlotParameterId (slotIndex, field); };
    addChoiceParameter (list, id ("Type"), prefix + "type", pedalTypeNames(), 0);
    // The slot starts enabled, but its default type is "Empty", so choosing a pedal type is enough
    // without also switching it on.
    addBoolParameter (list, id ("On"), prefix + "enabled", true);
    addFloatParameter (list, id ("Drive"), prefix + "Drive", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Level"), prefix + "Level", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Tone"), prefix + "Tone", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Tight"), prefix + "Tight", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Compression"), prefix + "Compression", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Position"), prefix + "Position", 0.0f, 1.0f, 0.5f);
    addFloatParameter (list, id ("Attack"), prefix + "attack ms", 0.1f, 50.0f, 10.0f);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterList p;
    addFloatParameter (p, "input", "Input trim", -24.0f, 24.0f, 0.0f);
    addFloatParameter (p, "output", "Output", -30.0f, 6.0f, -9.0f);
    addFloatParameter (p, "drive", "Drive", 0.0f, 1.0f, 0.65f);
    addFloatParameter (p, "gate", "Gate threshold", -80.0f, -25.0f, -55.0f);
    addFloatParameter (p, "amount", "Match amount", 0.0f, 1.0f, 1.0f);
    addFloatParameter (p, "link", "Channel link", 0.0f, 1.0f, 0.0f);
    addFloatParameter (p, "delay", "Delay mix", 0.0f, 0.6f, 0.12f);
    addFloatParameter (p, "time", "Delay time ms", 50.0f, 1000.0f, 300.0f);
    addFloatParameter (p, "reverb", "Reverb mix", 0.0f, 0.8f, 0.12f);
    addFloatParameter (p, "doubler", "Doubler", 0.0f, 1.0f, 0.0f);
    addFloatParameter (p, "delayFeedback", "Delay feedback", 0.0f, 0.85f, 0.28f);
    addFloatParameter (p, "delayTone", "Delay repeat brightness", 0.0f, 1.0f, 0.75f);
    addFloatParameter (p, "manualBpm", "Delay tempo BPM", 60.0f, 240.0f, 120.0f);
    addFloatParameter (p, "chorusMix", "Chorus mix", 0.0f, 1.0f, 0.0f);
    addFloatParameter (p, "chorusRate", "Chorus rate Hz", 0.2f, 4.0f, 1.2f);
    addFloatParameter (p, "chorusDepth", "Chorus depth", 0.0f, 1.0f, 0.5f);
    // This doubles as the "Position" field of pedal slot 0, so the wah controls and the first
    // pedal slot share one value.
    addFloatParameter (p, "wahPosition", "Wah sweep", 0.0f, 1.0f, 0.5f);
    addBoolParameter (p, "delaySync", "Delay tempo sync", false);
    addBoolParameter (p, "wahOn", "Wah enabled", false);
    addChoiceParameter (p, "delayMode", "Delay mode", { "Normal", "Slapback" }, 0);
    addChoiceParameter (p, "delayDivision", "Delay note", { "Quarter", "Eighth", "Dotted eighth", "Sixteenth" }, 1);
    addIntParameter (p, "roomIr", "Room impulse", 0, 272, 0);
    addFloatParameter (p, "pedalDrive", "pedalDrive", 0.0f, 1.0f, 0.5f);
    // Slot 0 starts at 0.65 here, while addPedalSlotParameters gives the other slots a level of
    // 0.5.
    addFloatParameter (p, "pedalLevel", "pedalLevel", 0.0f, 1.0f, 0.65f);
    for (const char* id : { "bass", "middle", "treble", "presence", "resonance", "master" })
        addFloatParameter (p, id, id, 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "pedalTone", "Pedal tone", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "boostTight", "Boost tightness", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "compressAmount", "Compression", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "compressAttack", "Compressor attack ms", 0.1f, 50.0f, 10.0f);
    for (const char* id : { "eq90", "eq250", "eq750", "eq2200", "eq6500" })
        addFloatParameter (p, id, id, -12.0f, 12.0f, 0.0f);
    addBoolParameter (p, "pedalOn", "Distortion pedal enabled", true);
    addChoiceParameter (p, "pedal", "Pedal slot 1", pedalTypeNames(), 0);
    addChoiceParameter (p, "amp", "Amp", ampChoices, 1);
    addChoiceParameter (p, "cab", "Cabinet", cabinetChoices, 1);
    // The defaults in these choice lines are zero-based: 1 means "Stereo linked" here and "15
    // seconds" for the learn duration.
    addChoiceParameter (p, "mode", "Output mode", { "Mono", "Stereo linked", "Stereo unlinked" }, 1);
    addChoiceParameter (p, "source", "Input source", { "Input 1 / left", "Input 2 / right", "Stereo input" }, 0);
    addChoiceParameter (p, "duration", "Learn duration", { "10 seconds", "15 seconds", "20 seconds" }, 1);
    // These are the ids "board2" to "board4". The remaining slots follow much further down, so
    // slot parameters are not contiguous and must be looked up by id, not by an offset from the
    // first slot.
    for (int slot = 1; slot <= 3; ++slot)
        addPedalSlotParameters (p, slot);
    addIntParameter (p, "transpose", "Transpose", -12, 12, 0);
    addChoiceParameter (p, "matchStyle", "Match style", { "Gentle", "Full strength" }, 1);
    addFloatParameter (p, "synthLevel", "synthLevel", 0.1f, 8.0f, 1.0f);
    addFloatParameter (p, "synthSquare", "synthSquare", 0.0f, 1.0f, 0.8f);
    addFloatParameter (p, "synthSub", "synthSub", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "synthPoly", "synthPoly", 0.0f, 1.0f, 0.0f);
    addFloatParameter (p, "synthDrive", "synthDrive", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "synthCutoff", "synthCutoff", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "synthResonance", "synthResonance", 0.0f, 1.0f, 0.3f);
    addFloatParameter (p, "synthEnv", "synthEnv", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "synthDecay", "synthDecay", 0.0f, 1.0f, 0.3f);
    addFloatParameter (p, "synthAttack", "synthAttack", 0.0f, 1.0f, 0.1f);
    addFloatParameter (p, "synthRelease", "synthRelease", 0.0f, 1.0f, 0.3f);
    addBoolParameter (p, "ampOn", "Amp enabled", true);
    addBoolParameter (p, "cabOn", "Cabinet enabled", true);
    addFloatParameter (p, "ampTight", "Heavy Metal tightness", 0.0f, 1.0f, 0.5f);
    addFloatParameter (p, "ampLevel", "Amp output", 0.0f, 1.0f, 0.5f);
    addChoiceParameter (p, "ampTube", "Heavy Metal tube voicing", { "6L6-style", "EL34-style" }, 1);
    // The id serves as the display name too in loops like this one, so renaming an entry for
    // display would also change its key in saved state.
    for (const char* id : { "blueBright", "blueMidBoost", "blueFet" })
        addBoolParameter (p, id, id, false);
    addBoolParameter (p, "delayOn", "delayOn", true);
    addBoolParameter (p, "chorusOn", "chorusOn", false);
    addBoolParameter (p, "reverbOn", "reverbOn", true);
    addFloatParameter (p, "reverbDecay", "Reverb decay seconds", 0.7f, 8.0f, 1.5f);
    addFloatParameter (p, "reverbPreDelay", "Reverb pre-delay ms", 0.0f, 200.0f, 0.0f);
    addFloatParameter (p, "reverbTone", "Reverb tone", 0.0f, 1.0f, 0.5f);
    // The range is wider than that of "manualBpm", which spans 60 to 240, so a global tempo of 280
    // has no equal there.
    addFloatParameter (p, "globalBpm", "Global tempo BPM", 30.0f, 300.0f, 120.0f);
    // Slots up to index 11 are registered whatever "pedalSlotCount" says, because the set of
    // parameters is fixed once the layout is handed over. Together with slot 0 and the three above
    // they make twelve, the maximum of that count.
    for (int slot = 4; slot <= 11; ++slot)
        addPedalSlotParameters (p, slot);
    addIntParameter (p, "pedalSlotCount", "Pedalboard slots", 4, 12, 4);
    addBoolParameter (p, "metronomeOn", "Metronome", false);
    addBoolParameter (p, "cabMicMode", "Microphone studio", false);
    addChoiceParameter (p, "cabMicSource", "Microphone response source",
                        { "Vevudurur original voicings", "Private reference grids" }, 0);
    // Default 4 is "Second player headroom cabinet (reference)", the fifth entry.
    addChoiceParameter (p, "cabMicBank", "Private reference cabinet", referenceCabinetChoices, 4);
    addMicParameters (p, 0);
    addMicParameters (p, 1);
    addIntParameter (p, "metronomeBeats", "Metronome beats per bar", 1, 16, 4);
    // The stored value is the position in the list, not the beat unit itself: the default 1 stands
    // for "4", so readers must translate the index.
    addChoiceParameter (p, "metronomeUnit", "Metronome beat unit", { "2", "4", "8", "16" }, 1);
    addBoolParameter (p, "metronomeAccent", "Metronome accent first beat", false);
    const char* graphicNames[] = { "31.25 Hz", "62.5 Hz", "125 Hz", "250 Hz", "500 Hz", "1 kHz", "2 kHz", "4 kHz", "8 kHz", "16 kHz" };
    // Each pass joins an id and a label of the same index, such as "gEq31" with "Graphic EQ 31.25
    // Hz". A change of graphicEqBandCount needs matching entries in both arrays, since
    // graphicNames has ten and is not checked against the count.
    for (int band = 0; band < graphicEqBandCount; ++band)
        addFloatParameter (p, graphicEqParameterIds[band], juce::String ("Graphic EQ ") + graphicNames[band], -12.0f, 12.0f, 0.0f);
    for (const char* id : { "progressiveAir", "progressiveBright", "progressiveBite", "progressiveMidBoost", "progressiveSoar" })
        addBoolParameter (p, id, id, false);
    addFloatParameter (p, "cleanGain", "Linear clean preamp dB", 0.0f, 48.0f, 0.0f);
    addFloatParameter (p, "cleanLowpass", "Clean preamp bandwidth Hz (0 = bypass)", 0.0f, 20000.0f, 0.0f);
    addBoolParameter (p, "gateOn", "Noise gate enabled", false);
    addBoolParameter (p, "doublerAdditive", "Doubler preserves direct level", false);
    // The layout takes ownership of the parameters from the list, so p must not be used for them
    // afterwards.
    return { p.begin(), p.end() };
}
