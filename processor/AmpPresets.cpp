/*
 * Saves the current amp sound as a named preset and brings one back, both only in amp mode with no
 * learning in progress. Saving wraps a sound snapshot in a small document with a format tag, a
 * version and the amp voice. Loading checks that wrapper, then each control value, then
 * completeness, and only after that changes the voice and the controls. A refusal therefore leaves
 * the current sound untouched.
 */
#include "processor/HarmosineProcessor.h"

#include "processor/AmpPresetFiles.h"
#include "processor/StoredJson.h"

#include <cmath>

namespace
{
// Controls that presets written before they existed may lack; loading keeps their current values.
bool mayBeMissingFromPreset (const juce::String& id)
{
    return id.startsWith ("mic") || id.startsWith ("cabMic") || id.startsWith ("gEq") || id.startsWith ("progressive");
}

// JSON numbers with a fraction part arrive as doubles, so a voice stored as 2.0 does not count as
// whole.
bool isWholeNumber (const juce::var& value) { return value.isInt() || value.isInt64(); }
} // namespace

juce::Array<juce::File> HarmosineProcessor::listPresets (const juce::File& folder) const
{
    return AmpPresetFiles (folder).list();
}

juce::Result HarmosineProcessor::savePreset (const juce::String& name, const juce::File& folder)
{
    if (! ampMode.load() || learnState.load() != 0)
        return juce::Result::fail ("Open Amp Studio and finish any learning before saving.");
    const auto trimmed = name.trim();
    if (! AmpPresetFiles::isValidName (trimmed))
        return juce::Result::fail (juce::String::fromUTF8 ("Use a name of 1\xe2\x80\x93" "64 characters without file-path symbols."));

    const AmpPresetFiles files (folder);
    const auto created = files.getFolder().createDirectory();
    if (created.failed())
        return created;
    // Compares without letter case, so "Lead" is refused beside "lead" even on a file system that
    // would hold both.
    if (files.holdsName (trimmed))
        return juce::Result::fail ("That preset name already exists. Choose a new name to keep both versions.");

    // The object has no owner until juce::var takes it in the write call below, so a return placed
    // between the two would leak it.
    auto* preset = new juce::DynamicObject();
    preset->setProperty ("format", "VevudururAmpPreset");
    preset->setProperty ("version", 1);
    preset->setProperty ("name", trimmed);
    preset->setProperty ("ampVoice", ampVoice.load());
    preset->setProperty ("parameters", createSoundSnapshot());
    if (! files.writeNew (trimmed, juce::JSON::toString (juce::var (preset), false, 15)))
        return juce::Result::fail ("Could not write the preset. Check the presets folder permissions.");

    setStatusText ("Saved custom preset: " + trimmed);
    return juce::Result::ok();
}

juce::Result HarmosineProcessor::loadPreset (const juce::File& file)
{
    if (! ampMode.load() || learnState.load() != 0)
        return juce::Result::fail ("Open Amp Studio and finish any learning before loading.");
    bool missingOrTooLarge = true;
    const auto preset = AmpPresetFiles::read (file, missingOrTooLarge);
    if (missingOrTooLarge)
        return juce::Result::fail ("Preset is missing or too large.");

    const auto stored = preset["parameters"];
    const auto voice = preset["ampVoice"];
    if (! preset["format"].isString() || preset["format"].toString() != "VevudururAmpPreset"
        || storedJson::readInteger (preset["version"], 0) != 1 || ! stored.isObject() || ! isWholeNumber (voice))
        return juce::Result::fail ("This is not a supported Vevudurur amp preset.");
    if ((juce::int64) voice < 0 || (juce::int64) voice > 4)
        return juce::Result::fail ("This preset requires a different Vevudurur version.");

    // This snapshot has two uses: its keys are the control names a preset may hold, and its values
    // fill the gaps of an older preset.
    const auto current = createSoundSnapshot();
    auto* known = current.getDynamicObject();
    auto* values = stored.getDynamicObject();
    // The whole list is checked before anything is written, so a bad last value cannot leave half
    // a preset applied.
    for (const auto& property : values->getProperties())
    {
        auto* parameter = parameters.getParameter (property.name.toString());
        const auto& value = property.value;
        // The null test comes first because the range check below uses the parameter. Strings,
        // booleans and non-finite doubles are refused here.
        if (parameter == nullptr || ! known->hasProperty (property.name)
            || ! (isWholeNumber (value) || (value.isDouble() && std::isfinite ((double) value))))
            return juce::Result::fail ("Preset contains an invalid control value.");
        const auto& range = parameter->getNormalisableRange();
        if ((double) value < range.start || (double) value > range.end)
            return juce::Result::fail ("Preset contains an out-of-range control value.");
    }

    // The controls a preset may lack keep their current values: applying the preset alone would
    // reset them to the defaults that older state documents migrate to.
    const juce::DynamicObject::Ptr complete = values->clone();
    for (const auto& property : known->getProperties())
        if (! values->hasProperty (property.name))
        {
            // A preset without "micX" style controls is completed, but one without "drive" is
            // refused.
            if (! mayBeMissingFromPreset (property.name.toString()))
                return juce::Result::fail ("Preset is incomplete; no controls were changed.");
            complete->setProperty (property.name, property.value);
        }

    ampVoice.exchange ((int) voice);
    // Lives until the function returns, so it covers the parameter writes made by
    // applyParameterObject.
    const CommandWrites::Scope ownWrites (commandWrites);
    applyParameterObject (juce::var (complete.get()));
    ++calibrationCounter;
    // Taken again after the writes, so ampSound holds the values the controls really ended up
    // with. It is built before the lock, which then covers just the assignment.
    const auto loaded = createSoundSnapshot();
    {
        const juce::ScopedLock lock (processorLock);
        ampSound = loaded;
    }
    setStatusText ("Loaded custom preset: " + preset["name"].toString());
    return juce::Result::ok();
}
