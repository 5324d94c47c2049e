/*
 * Turns the processor's parameters and mode into a JSON document for the host and back again.
 * Saving walks the parameters once in full and once filtered, for the active mode's sound. Loading
 * parses the bytes and checks the stored tone; an unusable one leads to a default tone with some
 * controls kept, a usable one to a full restore: mode and stored sounds first, then parameters
 * with fill-ins for missing keys, then the tone. The two stored sounds are touched under
 * processorLock, while mode, voice and tone are atomics.
 */
#include "processor/HarmosineProcessor.h"

#include "processor/ParameterLayout.h"
#include "processor/StoredJson.h"
#include "processor/ToneSelection.h"

#include "library/ReleaseCatalog.h"

#include <cmath>

using storedJson::readFiniteFloat;

namespace
{
// Levels, routing, gate, tempo and metronome belong to the session, not to a sound.
bool isSessionControl (const juce::String& id)
{
    // Names must match exactly, but the prefix test takes in whatever starts with "metronome", so
    // a new parameter named that way stays out of sounds with no edit here.
    static const juce::StringArray sessionIds { "input", "output", "gate", "gateOn", "source", "mode", "duration", "globalBpm" };
    return sessionIds.contains (id) || id.startsWith ("metronome");
}

// A void, number or text value has no dynamic object, so a lookup in a damaged document yields
// void and the caller's fallback applies.
juce::var propertyOf (const juce::var& object, const char* key)
{
    if (auto* dynamicObject = object.getDynamicObject())
        return dynamicObject->getProperty (key);
    return {};
}

bool hasProperty (const juce::var& object, const juce::String& key)
{
    auto* dynamicObject = object.getDynamicObject();
    return dynamicObject != nullptr && dynamicObject->hasProperty (key);
}

juce::var plainValueAsJson (const juce::RangedAudioParameter& parameter)
{
    const float plain = parameter.convertFrom0to1 (parameter.getValue());
    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) != nullptr)
        return (double) plain;
    // Parameters other than floats are rounded, since the conversion from 0..1 can land just under
    // a whole number: 2.9999 is stored as 3, where a cast would give 2.
    return (int) std::lround (plain);
}

// Every parameter, in creation order, as ID to plain value; `include` picks which.
template <typename Predicate>
juce::var parameterObject (const juce::AudioProcessor& processor, Predicate include)
{
    auto* object = new juce::DynamicObject();
    for (auto* base : processor.getParameters())
        if (auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (base))
            if (include (parameter->paramID))
                object->setProperty (parameter->paramID, plainValueAsJson (*parameter));
    return juce::var (object);
}
} // namespace

// Takes a value in the parameter's own units and scales it to the 0..1 range that the host
// interface expects. An unknown ID does nothing.
void HarmosineProcessor::writePlainValue (const juce::String& parameterId, float plainValue)
{
    if (auto* parameter = parameters.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::var HarmosineProcessor::createSoundSnapshot() const
{
    return parameterObject (*this, [] (const juce::String& id) { return ! isSessionControl (id); });
}

juce::var HarmosineProcessor::createStateObject() const
{
    juce::var storedSong, storedAmp;
    {
        // The lock covers just the two copies; the parameter walks run after it is released.
        const juce::ScopedLock lock (processorLock);
        storedSong = songSound;
        storedAmp = ampSound;
    }
    // Only the active mode's sound is taken fresh; the other side keeps what it stored.
    const bool inAmpStudio = ampMode.load();
    auto* state = new juce::DynamicObject();
    state->setProperty ("parameters", parameterObject (*this, [] (const juce::String&) { return true; }));
    state->setProperty ("tone", currentTone.load());
    state->setProperty ("ampMode", inAmpStudio);
    state->setProperty ("ampVoice", ampVoice.load());
    // The mode was read once above, so exactly one of these two sounds is taken fresh even if the
    // mode flips meanwhile.
    state->setProperty ("songSound", inAmpStudio ? storedSong : createSoundSnapshot());
    state->setProperty ("ampSound", inAmpStudio ? createSoundSnapshot() : storedAmp);
    state->setProperty ("levelMatching", levelMatching.load());
    // setStateInformation recognises older documents by their missing keys, not by this number.
    state->setProperty ("version", 4);
    return juce::var (state);
}

void HarmosineProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const auto text = juce::JSON::toString (createStateObject(), false, 15);
    destination.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Fills gaps first, then writes what the document holds. The migrate helpers act on missing keys
// alone, and a parameter with neither a stored value nor a fill-in keeps its current setting.
void HarmosineProcessor::applyParameterObject (const juce::var& object)
{
    auto* source = object.getDynamicObject();
    if (source == nullptr)
        return;

    const auto lacks = [&] (const juce::String& id) { return ! source->hasProperty (id); };
    const auto migrateNormalised = [&] (const juce::String& id, float normalised)
    {
        if (lacks (id))
            if (auto* parameter = parameters.getParameter (id))
                parameter->setValueNotifyingHost (normalised);
    };
    const auto migratePlain = [&] (const juce::String& id, float plainValue)
    {
        if (lacks (id))
            writePlainValue (id, plainValue);
    };
    const auto migrateToDefault = [&] (const juce::String& id)
    {
        if (auto* parameter = parameters.getParameter (id))
            migrateNormalised (id, parameter->getDefaultValue());
    };

    // Normalised 0 is the bottom of a range whatever its units, while the plain 0 given to the
    // equaliser bands is a value in their own units.
    for (const char* id : { "cleanGain", "cleanLowpass", "doublerAdditive" })
        migrateNormalised (id, 0.0f);
    for (const char* id : graphicEqParameterIds)
        migratePlain (id, 0.0f);
    for (auto* base : getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base))
            if (parameter->paramID.startsWith ("mic") || parameter->paramID.startsWith ("cabMic")
                || parameter->paramID.startsWith ("progressive"))
                migrateToDefault (parameter->paramID);
    migrateNormalised ("pedalSlotCount", 0.0f);

    // Older documents had no effect switches: an effect was on when its mix was up.
    const auto mixIsUp = [&] (const char* mixId)
    {
        float mix = 0.0f;
        return readFiniteFloat (source->getProperty (mixId), mix) && mix > 0.0f;
    };
    // A stored delay of 0.3 without a delayOn key switches the delay on; a stored delayOn wins
    // whatever the mix.
    migratePlain ("delayOn", mixIsUp ("delay") ? 1.0f : 0.0f);
    migratePlain ("chorusOn", mixIsUp ("chorusMix") ? 1.0f : 0.0f);
    migratePlain ("reverbOn", mixIsUp ("reverb") ? 1.0f : 0.0f);

    const std::pair<const char*, float> fixedValues[] {
        { "pedalTone", 0.5f }, { "boostTight", 0.5f }, { "compressAmount", 0.5f }, { "compressAttack", 10.0f },
        { "eq90", 0.0f }, { "eq250", 0.0f }, { "eq750", 0.0f }, { "eq2200", 0.0f }, { "eq6500", 0.0f },
        { "blueBright", 0.0f }, { "blueMidBoost", 0.0f }, { "blueFet", 0.0f },
        { "reverbDecay", 1.5f }, { "reverbPreDelay", 0.0f }, { "reverbTone", 0.5f },
    };
    for (const auto& [id, value] : fixedValues)
        migratePlain (id, value);

    for (int slot = 1; slot < 12; ++slot)
        for (const char* field : { "Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Position", "Attack" })
            migrateToDefault (pedalSlotParameterId (slot, field));

    // Names that match no parameter and values that are not finite are passed over, so one damaged
    // entry does not stop the rest.
    for (const auto& property : source->getProperties())
    {
        float value = 0.0f;
        if (parameters.getParameter (property.name.toString()) != nullptr && readFiniteFloat (property.value, value))
            writePlainValue (property.name.toString(), value);
    }
}

// Serves the fallback path, where the stored sound is dropped. The list differs from
// isSessionControl: it adds amount, transpose and link, and leaves out duration and metronomeOn.
// Missing or non-finite values leave the current setting alone.
void HarmosineProcessor::restoreSessionControls (const juce::var& storedParameters)
{
    for (const char* id : { "input", "output", "source", "mode", "gate", "gateOn", "amount", "transpose", "link",
                            "globalBpm", "metronomeBeats", "metronomeUnit", "metronomeAccent" })
    {
        float value = 0.0f;
        if (hasProperty (storedParameters, id) && readFiniteFloat (propertyOf (storedParameters, id), value))
            writePlainValue (id, value);
    }
}

void HarmosineProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Lives until the function returns, so the parameter writes of both the fallback and the full
    // restore fall inside it.
    const CommandWrites::Scope ownWrites (commandWrites);
    levelsValid.exchange (false);
    const auto state = storedJson::parse (data, (size_t) juce::jmax (0, sizeInBytes));
    const auto storedParameters = propertyOf (state, "parameters");
    // A missing or non-finite tone reads as 0, so data that does not parse carries on as tone 0 if
    // that one is listed.
    const int tone = storedJson::readInteger (propertyOf (state, "tone"), 0);

    if (tone < 0 || tone >= toneCount || ! isListedTone (tone))
    {
        restoreSessionControls (storedParameters);
        {
            const juce::ScopedLock lock (processorLock);
            songSound = juce::var();
            ampSound = juce::var();
        }
        ampMode.exchange (false);
        resetLearning();
        chooseDefaultTone();
        metronomeResetRequested.exchange (true);
        return;
    }

    // Missing keys get the parameter's default here. applyParameterObject then moves a missing
    // cleanGain or cleanLowpass to the bottom of its range, unless there is no parameters object
    // at all: it then returns at once and these defaults stand.
    for (const char* id : { "gateOn", "cleanGain", "cleanLowpass", "metronomeBeats", "metronomeUnit", "metronomeAccent" })
        if (! hasProperty (storedParameters, id))
            if (auto* parameter = parameters.getParameter (id))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

    levelMatching.exchange (storedJson::readBool (propertyOf (state, "levelMatching"), true));
    const bool inAmpStudio = storedJson::readBool (propertyOf (state, "ampMode"), false);
    ampMode.exchange (inAmpStudio);
    ampVoice.exchange (juce::jlimit (0, 4, storedJson::readInteger (propertyOf (state, "ampVoice"), 0)));
    {
        const juce::ScopedLock lock (processorLock);
        songSound = propertyOf (state, "songSound");
        ampSound = propertyOf (state, "ampSound");
    }

    // Without globalBpm the tempo comes from the older manualBpm key. A failed read leaves bpm
    // untouched, so a non-finite manualBpm still gives 120.
    if (! hasProperty (storedParameters, "globalBpm"))
    {
        float bpm = 120.0f;
        if (hasProperty (storedParameters, "manualBpm"))
            readFiniteFloat (propertyOf (storedParameters, "manualBpm"), bpm);
        writePlainValue ("globalBpm", bpm);
    }
    applyParameterObject (storedParameters);

    currentTone.exchange (tone);
    installProfileCurve (parseToneProfile (tone));

    // Learning starts afresh; the audio thread rewinds the capture itself when one is armed.
    resetLearning();

    if (inAmpStudio)
    {
        setStatusText ("Your custom amp sound restored. Ready to play.");
    }
    else
    {
        setStatusText (getToneName (tone) + " restored. Play once to calibrate all tones.");
        refreshStaleSongRig (tone);
    }
    // processMetronome picks this up in its next block that has samples.
    metronomeResetRequested.exchange (true);
}
