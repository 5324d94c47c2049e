/*
 * Resolves parameter IDs to pointers at the tree's live values, once, in the constructor. The
 * eleven board slots and two microphones are filled in loops from generated IDs, the remaining
 * fields from literal ones. After that captureRigSettings and its companions read through the
 * pointers and need no further lookup by name.
 */
#include "processor/RigParameters.h"

#include "processor/ParameterLayout.h"

RigParameters::RigParameters (juce::AudioProcessorValueTreeState& tree)
{
    // The tree returns null for an ID it does not hold, so the full layout must be in place before
    // this constructor runs. A debug build stops here on a misspelt ID; RigParameters::read
    // dereferences without a check, so each ID has to match the layout exactly.
    const auto raw = [&tree] (const juce::String& id) -> Raw
    {
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    };

    // Entry k holds slot k + 1: entry 0 is slot 1 and entry 10 is slot 11. Slot 0 has no entry in
    // this array.
    for (int k = 0; k < 11; ++k)
    {
        const auto field = [&] (const char* word) { return raw (pedalSlotParameterId (k + 1, word)); };
        // The values fill Slot in the order its members are declared. They share one type, so the
        // compiler accepts a swapped pair; change both places together. The same goes for Mic
        // below.
        boardSlots[k] = { field ("Type"), field ("On"), field ("Drive"), field ("Level"), field ("Tone"),
                          field ("Tight"), field ("Compression"), field ("Attack"), field ("Position") };
    }
    for (int m = 0; m < 2; ++m)
    {
        const auto field = [&] (const char* word) { return raw (micParameterId (m, word)); };
        mics[m] = { field ("Type"), field ("Speaker"), field ("On"), field ("Phase"),
                    field ("Position"), field ("Distance"), field ("Level"), field ("Pan") };
    }

    // The pointers have no initial value in the struct, so a field added there needs a line here
    // before anything reads it.
    input = raw ("input"); output = raw ("output"); drive = raw ("drive"); gate = raw ("gate");
    amount = raw ("amount"); link = raw ("link"); delay = raw ("delay"); time = raw ("time");
    reverb = raw ("reverb"); doubler = raw ("doubler");
    gateOn = raw ("gateOn"); doublerAdditive = raw ("doublerAdditive"); cleanGain = raw ("cleanGain");
    cleanLowpass = raw ("cleanLowpass"); delayFeedback = raw ("delayFeedback"); delayTone = raw ("delayTone");
    globalBpm = raw ("globalBpm");
    chorusMix = raw ("chorusMix"); chorusRate = raw ("chorusRate"); chorusDepth = raw ("chorusDepth");
    wahPosition = raw ("wahPosition");
    amp = raw ("amp"); cab = raw ("cab"); pedal = raw ("pedal"); mode = raw ("mode"); source = raw ("source");
    delayMode = raw ("delayMode"); delayDivision = raw ("delayDivision"); roomIr = raw ("roomIr");
    delaySync = raw ("delaySync"); wahOn = raw ("wahOn"); delayOn = raw ("delayOn"); chorusOn = raw ("chorusOn");
    reverbOn = raw ("reverbOn"); reverbDecay = raw ("reverbDecay"); reverbPreDelay = raw ("reverbPreDelay");
    reverbTone = raw ("reverbTone");
    ampOn = raw ("ampOn"); cabOn = raw ("cabOn"); cabMicMode = raw ("cabMicMode");
    cabMicSource = raw ("cabMicSource"); cabMicBank = raw ("cabMicBank");
    pedalOn = raw ("pedalOn"); pedalDrive = raw ("pedalDrive"); pedalLevel = raw ("pedalLevel");
    bass = raw ("bass"); middle = raw ("middle"); treble = raw ("treble"); presence = raw ("presence");
    resonance = raw ("resonance"); master = raw ("master");
    pedalTone = raw ("pedalTone"); boostTight = raw ("boostTight"); compressAmount = raw ("compressAmount");
    compressAttack = raw ("compressAttack");
    // The order fixes the index: eq[0] is eq90 and eq[4] is eq6500.
    const char* eqIds[] = { "eq90", "eq250", "eq750", "eq2200", "eq6500" };
    for (int b = 0; b < 5; ++b)
        eq[b] = raw (eqIds[b]);
    for (int b = 0; b < graphicEqBandCount; ++b)
        gEq[b] = raw (graphicEqParameterIds[b]);
    blueBright = raw ("blueBright"); blueMidBoost = raw ("blueMidBoost"); blueFet = raw ("blueFet");
    progressiveAir = raw ("progressiveAir"); progressiveBright = raw ("progressiveBright");
    progressiveBite = raw ("progressiveBite"); progressiveMidBoost = raw ("progressiveMidBoost");
    progressiveSoar = raw ("progressiveSoar");
    ampTight = raw ("ampTight"); ampLevel = raw ("ampLevel"); ampTube = raw ("ampTube");
    synthSquare = raw ("synthSquare"); synthSub = raw ("synthSub"); synthPoly = raw ("synthPoly");
    synthDrive = raw ("synthDrive"); synthCutoff = raw ("synthCutoff"); synthResonance = raw ("synthResonance");
    synthEnv = raw ("synthEnv"); synthDecay = raw ("synthDecay"); synthAttack = raw ("synthAttack");
    synthRelease = raw ("synthRelease"); synthLevel = raw ("synthLevel");
    transpose = raw ("transpose");
    metronomeOn = raw ("metronomeOn"); metronomeBeats = raw ("metronomeBeats");
    metronomeUnit = raw ("metronomeUnit"); metronomeAccent = raw ("metronomeAccent");
}
