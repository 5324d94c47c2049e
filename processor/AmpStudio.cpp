/*
 * Switches between song mode and amp mode and edits the rig while playing in them: voices, amp
 * models and pedal slots. Each mode has its own stored sound; switching saves the controls of the
 * mode being left, flips the mode, then restores the other sound or loads a starting rig if none
 * is stored. Every command here is refused while learning runs, and setAmpVoice and swapPedalSlots
 * also need amp mode. Changes of mode, voice or model clear matchValid and raise
 * calibrationCounter.
 */
#include "processor/HarmosineProcessor.h"

#include "processor/ParameterLayout.h"
#include "processor/ToneSelection.h"

namespace
{
struct AmpVoiceRig
{
    int amp, cab;
    float drive, bass, middle, treble, presence, resonance, master;
};

// The row number is the voice number. Rows 3 and 4 share amp 3 and cabinet 3, so the amp control
// alone cannot tell these voices apart; ampVoice has to.
constexpr AmpVoiceRig ampVoiceRigs[] {
    { 0, 0, 0.25f, 0.5f, 0.5f, 0.58f, 0.45f, 0.4f, 0.55f },
    { 7, 0, 0.48f, 0.48f, 0.62f, 0.54f, 0.48f, 0.4f, 0.58f },
    { 1, 2, 0.66f, 0.5f, 0.58f, 0.62f, 0.55f, 0.48f, 0.6f },
    { 3, 3, 0.78f, 0.55f, 0.38f, 0.62f, 0.58f, 0.58f, 0.55f },
    { 3, 3, 0.72f, 0.5f, 0.5f, 0.56f, 0.55f, 0.5f, 0.5f },
};

// What every voice sets besides its own row: the common rig, the amp details, then the effect
// switches and reverb.
const std::pair<const char*, float> voiceCommonValues[] {
    { "ampOn", 1 }, { "cabOn", 1 }, { "pedalOn", 0 }, { "pedal", 0 }, { "pedalDrive", 0.5f }, { "pedalLevel", 0.5f },
    { "delay", 0 }, { "time", 320 }, { "delayFeedback", 0.28f }, { "delayTone", 0.75f }, { "delayMode", 0 },
    { "delaySync", 0 }, { "delayDivision", 1 }, { "manualBpm", 120 }, { "reverb", 0.08f }, { "chorusMix", 0 },
    { "chorusRate", 1.2f }, { "chorusDepth", 0.5f }, { "wahOn", 0 }, { "wahPosition", 0.5f }, { "roomIr", 0 },
    { "doubler", 0 }, { "transpose", 0 }, { "amount", 0 }, { "link", 0 },
    { "ampTight", 0.5f }, { "ampLevel", 0.5f }, { "ampTube", 1 }, { "blueBright", 0 }, { "blueMidBoost", 0 }, { "blueFet", 0 },
    { "delayOn", 0 }, { "chorusOn", 0 }, { "reverbOn", 1 }, { "reverbDecay", 1.5f }, { "reverbPreDelay", 0 }, { "reverbTone", 0.5f },
};

// A request number for selectAmpModel only, never written to the "amp" control: it means amp 3
// together with voice 4.
constexpr int heavyMetalModel = 101;
} // namespace

bool HarmosineProcessor::setAmpMode (bool on)
{
    if (learnState.load() != 0)
        return false;
    const CommandWrites::Scope ownWrites (commandWrites);
    // Carrying on with an unchanged mode would store this mode's sound in the other mode's slot.
    if (on == ampMode.load())
        return true;

    // Must come before the restore below, which overwrites these same controls.
    const auto leavingSound = createSoundSnapshot();
    {
        const juce::ScopedLock lock (processorLock);
        (on ? songSound : ampSound) = leavingSound;
    }
    // The mode has to flip before the rig is loaded, because setAmpVoice does nothing outside amp
    // mode.
    ampMode.exchange (on);
    matchValid.exchange (false);
    ++calibrationCounter;
    applyCachedRequested.exchange (false);

    juce::var storedSound;
    {
        const juce::ScopedLock lock (processorLock);
        // The stored sound is copied under the lock and applied after it is released, so the
        // parameter writes do not run while the lock is held.
        storedSound = on ? ampSound : songSound;
    }

    if (on)
    {
        if (storedSound.isObject())
            applyParameterObject (storedSound);
        else
            setAmpVoice (0);
        setStatusText ({});
        return true;
    }

    const int tone = currentTone.load();
    if (storedSound.isObject())
        applyParameterObject (storedSound);
    else
        selectTone (tone);
    // Runs after the restore because it judges the control values just put back.
    refreshStaleSongRig (tone);
    installProfileCurve (parseToneProfile (tone));

    // The request dropped at the switch is raised again only if a cached calibration exists; the
    // same flag picks the status text.
    const bool reapply = cachedPerformanceAvailable.load();
    applyCachedRequested.exchange (reapply);
    setStatusText (reapply ? "Song mode. Reapplying your session calibration..."
                           : "Song mode. Choose a tone or learn your guitar.");
    return true;
}

// Song sounds stored by earlier versions of these two rows miss their clean preamp or carry an
// old equaliser: the row's current rig replaces them.
void HarmosineProcessor::refreshStaleSongRig (int tone)
{
    // Reads the live control each time, so the second test sees the values left by a selectTone in
    // the first.
    const auto value = [this] (const char* id) { return getParameterValue (id); };
    if ((tone == 187 || tone == 189) && value ("ampOn") > 0.5f && (int) value ("amp") == 2 && value ("cleanGain") == 0.0f)
        selectTone (tone);
    if (tone == 189 && value ("cleanGain") > 0.0f && value ("cleanLowpass") == 0.0f && value ("gEq8000") > 7.0f
        && value ("gEq4000") > 7.0f)
        selectTone (189);
}

void HarmosineProcessor::setAmpVoice (int voice)
{
    if (! ampMode.load() || learnState.load() != 0)
        return;
    const CommandWrites::Scope ownWrites (commandWrites);
    const int v = juce::jlimit (0, 4, voice);
    ampVoice.exchange (v);

    // Neither the voice's row nor the common list sets these three, so a value left from a song
    // would otherwise carry over into the voice.
    for (const char* id : { "cleanGain", "cleanLowpass", "doublerAdditive" })
        if (auto* parameter = parameters.getParameter (id))
            parameter->setValueNotifyingHost (0.0f);

    const auto& rig = ampVoiceRigs[v];
    const std::pair<const char*, float> row[] {
        { "amp", (float) rig.amp }, { "cab", (float) rig.cab }, { "drive", rig.drive }, { "bass", rig.bass },
        { "middle", rig.middle }, { "treble", rig.treble }, { "presence", rig.presence },
        { "resonance", rig.resonance }, { "master", rig.master },
    };
    for (const auto& [id, value] : row)
        writePlainValue (id, value);
    for (const auto& [id, value] : voiceCommonValues)
        writePlainValue (id, value);

    matchValid.exchange (false);
    ++calibrationCounter;
    setStatusText (getAmpVoiceName (v) + " loaded.");
}

void HarmosineProcessor::selectAmpModel (int model)
{
    if (learnState.load() != 0)
        return;
    const CommandWrites::Scope ownWrites (commandWrites);
    auto* amp = parameters.getParameter ("amp");
    const bool heavyMetal = model == heavyMetalModel;
    const float normalised = amp->convertTo0to1 ((float) (heavyMetal ? 3 : model));
    // Converting there and back gives the choice the control will really hold, which then picks
    // the voice and the name shown.
    const int b = (int) amp->convertFrom0to1 (normalised);

    // Amps 0, 7 and 1 give voices 0, 1 and 2, and other amps give 3: model 5 gives 3, and so does
    // plain model 3, while 101 gives 4. In song mode the voice is left alone.
    if (ampMode.load())
        ampVoice.exchange (heavyMetal ? 4 : b == 0 ? 0 : b == 7 ? 1 : b == 1 ? 2 : 3);
    amp->beginChangeGesture();
    amp->setValueNotifyingHost (normalised);
    amp->endChangeGesture();
    matchValid.exchange (false);
    ++calibrationCounter;
    setStatusText ((heavyMetal ? juce::String ("Heavy Metal") : getAmpModelName (b)) + " selected.");
}

void HarmosineProcessor::swapPedalSlots (int a, int b)
{
    if (! ampMode.load() || learnState.load() != 0 || a < 0 || a > 11 || b < 0 || b > 11 || a == b)
        return;
    const CommandWrites::Scope ownWrites (commandWrites);
    for (const char* field : { "Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Attack", "Position" })
    {
        auto* first = parameters.getParameter (pedalSlotParameterId (a, field));
        auto* second = parameters.getParameter (pedalSlotParameterId (b, field));
        // Both values are read before either is written; otherwise the second slot would get its
        // own value back.
        const float firstValue = first->getValue(), secondValue = second->getValue();
        first->beginChangeGesture();
        second->beginChangeGesture();
        first->setValueNotifyingHost (secondValue);
        second->setValueNotifyingHost (firstValue);
        first->endChangeGesture();
        second->endChangeGesture();
    }
}
