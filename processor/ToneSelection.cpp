/*
 * Turns a tone index into a full set of parameter values and installs them on the processor.
 * `selectTone` writes in layers: the tone's row, the effect and synth values found by name and
 * song, then the JSON sources held in `toneRigSources`. Where two layers name the same parameter
 * the later write wins, so the order of the blocks is part of the behaviour. The write helpers
 * pass values through the parameter tree, which notifies listeners, and the JSON layers leave the
 * player's session keys alone. The tables and `embeddedToneRigSources` supply the built-in data
 * for those layers.
 */
#include "processor/ToneSelection.h"

#include "library/ReleaseCatalog.h"
#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"
#include "processor/ParameterLayout.h"

#include "VevudururResources.h"

#include <cmath>
#include <cstring>
#include <utility>

// name, song, delayFeedback, delayTone, delayMode, roomIr, chorusMix, chorusRate, chorusDepth;
// one entry per tone row (the comment), in row order.
const ToneEffectDefaults toneEffectDefaults[toneEffectDefaultCount] = {
    /*   8 */ { "Intro lead - 0:08-0:30", "Harrow & Finch - Lanterns Over Kettle Bay", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*   9 */ { "Main riff - 0:12-0:47", "Cold Kettle Yard - Ninety-Six Bitter Miles", 0.28f, 0.75f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  10 */ { "Clean 1 - 0:00-0:27", "Ossory Lane - Wolves of the Weir", 0.387f, 0.5f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  11 */ { "Verse crunch - 0:27-0:54", "Ossory Lane - Wolves of the Weir", 0.28f, 0.75f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  12 */ { "Intro - 0:12-0:28", "Brightwater Union - Rail Yard Hymn", 0.28f, 0.75f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  13 */ { "Chorus - 0:34-1:06", "Brightwater Union - Rail Yard Hymn", 0.28f, 0.75f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  14 */ { "Solo - 0:00-0:19", "Tamsin Keel - Glass Horizon", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  15 */ { "Verse - 0:10.5-0:44.5", "The Fathom Lights - Brine Cathedral", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  16 */ { "Chorus - 0:44.5-1:03", "The Fathom Lights - Brine Cathedral", 0.2f, 0.27f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  19 */ { "Main riff - 0:00-0:16", "Corran Vey - Ember Road", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  20 */ { "Intro riff - 0:00-0:27", "Halcyon Drift - Static Bloom", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  21 */ { "Pre-chorus - 0:39-1:12", "Halcyon Drift - Static Bloom", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  24 */ { "Riff - 0:00-0:44.5", "Iron Juniper - Northbound Freight", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  26 */ { "Clean intro - 0:08-0:24.5", "Marlow Sisters - Velvet Undertaker", 0.387f, 0.5f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  27 */ { "Heavy chorus - 0:30.5-1:01", "Marlow Sisters - Velvet Undertaker", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  31 */ { "Verse - 0:00-0:19", "Blackmoor Signal - Radio Hush Protocol", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  32 */ { "Chorus lead - 0:25-0:54", "Blackmoor Signal - Radio Hush Protocol", 0.2f, 0.27f, 0, 201, 0.0f, 1.2f, 0.5f },
    /*  33 */ { "Outro - 0:54-1:29", "Blackmoor Signal - Radio Hush Protocol", 0.2f, 0.27f, 0, 201, 0.0f, 1.2f, 0.5f },
    /*  38 */ { "Rhythm - 0:04-0:26", "Skyward Foundry - Chrome Cathedral", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  39 */ { "Lead - 0:12-0:55", "Delphine Arkwright - Lucky Seven Motel", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  41 */ { "Crunch rhythm - 0:08-0:33", "Rookwood Assembly - Paper Crown", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  42 */ { "Intro - 0:00-0:22", "Quill & Anvil - Midnight Parade", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  43 */ { "Verse - 0:22-1:02.5", "Quill & Anvil - Midnight Parade", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  44 */ { "Solo - 1:08.5-1:52.5", "Quill & Anvil - Midnight Parade", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  47 */ { "Riff - 0:08-0:42", "Thornbury Electric - Hollow Moon Rising", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  48 */ { "Verse - 0:42-1:26", "Thornbury Electric - Hollow Moon Rising", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  49 */ { "Bridge - 1:26-2:04", "Thornbury Electric - Hollow Moon Rising", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  50 */ { "Solo - 2:04-2:34", "Thornbury Electric - Hollow Moon Rising", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  55 */ { "Intro - 0:12-0:34", "Ferris Calloway - Dust Devil Waltz", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  56 */ { "Verse - 0:46-1:12", "Ferris Calloway - Dust Devil Waltz", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  57 */ { "Solo - 1:24-2:06", "Ferris Calloway - Dust Devil Waltz", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  58 */ { "Main riff - 0:00-0:25", "Kingfisher Avenue - Sodium Lights", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  59 */ { "Chorus clean - 0:04-0:45", "Wren Halloway - Seaglass", 0.2f, 0.27f, 0, 0, 0.8f, 1.0f, 0.697f },
    /*  60 */ { "Lead - 0:57-1:16", "Wren Halloway - Seaglass", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  61 */ { "Intro - 0:04-0:45", "Granite Psalter - Steel Orchard", 0.132f, 0.274f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  62 */ { "Riff - 0:45-1:23", "Granite Psalter - Steel Orchard", 0.132f, 0.274f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  63 */ { "Solo - 1:23-1:52", "Granite Psalter - Steel Orchard", 0.132f, 0.274f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  67 */ { "Intro - 0:00-0:43", "Luma Verrill - Satellite Lullaby", 0.18f, 0.27f, 0, 0, 0.8f, 0.842f, 0.452f },
    /*  68 */ { "Verse - 0:43-1:16.5", "Luma Verrill - Satellite Lullaby", 0.18f, 0.27f, 0, 0, 0.8f, 0.842f, 0.452f },
    /*  69 */ { "Pre-chorus - 1:36.5-2:20.5", "Luma Verrill - Satellite Lullaby", 0.18f, 0.27f, 0, 0, 0.8f, 0.842f, 0.452f },
    /*  70 */ { "Chorus - 2:26.5-2:51.5", "Luma Verrill - Satellite Lullaby", 0.18f, 0.27f, 0, 0, 0.8f, 0.842f, 0.452f },
    /*  71 */ { "Bridge - 3:11.5-3:43", "Luma Verrill - Satellite Lullaby", 0.18f, 0.27f, 0, 0, 0.8f, 0.842f, 0.452f },
    /*  72 */ { "Outro lead - 4:03-4:35", "Luma Verrill - Satellite Lullaby", 0.227f, 0.629f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  78 */ { "Outro solo - 1:45.5-2:14.5", "Cobalt Ferry - Long Division of Harbours", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  86 */ { "Riff - 0:08-0:47", "Tinderbox Republic - Gasoline Choir", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  89 */ { "Clean verse - 0:08-0:32", "Evander Quist - Slow Tide Motel", 0.28f, 0.75f, 0, 96, 0.0f, 1.2f, 0.5f },
    /*  90 */ { "Solo - 0:32-0:51", "Evander Quist - Slow Tide Motel", 0.229f, 0.274f, 0, 0, 0.0f, 1.2f, 0.5f },
    /*  95 */ { "Slap intro - 0:10.5-0:30.5", "Piper Lockwood - Ghost Train Shuffle", 0.0f, 0.913f, 1, 184, 0.0f, 1.2f, 0.5f },
    /*  96 */ { "Slap verse - 0:30.5-0:58.5", "Piper Lockwood - Ghost Train Shuffle", 0.0f, 0.913f, 1, 184, 0.0f, 1.2f, 0.5f },
    /* 103 */ { "Verse - 0:00-0:40", "Calder Moss - Riverbed Static", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 107 */ { "Intro - 0:00-0:32", "Nightjar Collective - Magnesium Skies", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 108 */ { "Verse - 0:52-1:25", "Nightjar Collective - Magnesium Skies", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 109 */ { "Chorus - 1:25-1:46.5", "Nightjar Collective - Magnesium Skies", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 110 */ { "Solo - 1:58.5-2:38.5", "Nightjar Collective - Magnesium Skies", 0.18f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 113 */ { "Intro - 0:08-0:33.5", "Bellweather - Fallen Orchard", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 114 */ { "Verse - 0:33.5-0:55", "Bellweather - Fallen Orchard", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 115 */ { "Chorus - 1:07-1:46.5", "Bellweather - Fallen Orchard", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f },
    /* 116 */ { "Solo - 1:46.5-2:05", "Bellweather - Fallen Orchard", 0.2f, 0.27f, 0, 0, 0.0f, 1.2f, 0.5f },
};

// name, song, square, sub, poly, drive, cutoff, resonance, env, decay, attack, release, level
const ToneSynthDefaults toneSynthDefaults[toneSynthDefaultCount] = {
    /* 135 */ { "Synth hook - 0:48-1:25", "Ada Kestrel - Arcade Lights", 0.25f, 0.0f, 0.78f, 0.5f, 0.75f, 0.2f, 0.1f, 0.3f, 0.08f, 0.25f, 0.65f },
    /* 119 */ { "Synth lead - 0:04-0:43", "Prism Atlas - Neon Cartography", 0.287f, 0.267f, 0.101f, 0.594f, 0.729f, 0.838f, 0.698f, 0.211f, 0.479f, 0.0f, 1.64f },
    /* 120 */ { "Synth pad - 0:43-1:24", "Prism Atlas - Neon Cartography", 0.743f, 0.622f, 0.379f, 0.071f, 0.901f, 0.85f, 0.445f, 0.577f, 0.07f, 0.462f, 0.62f },
};

namespace
{
namespace VR = VevudururResources;

// The superseded take and the row that replaces it.
const char* const supersededToneId = "OneV2_DoubleKick";
// An index into the tone rows, unlike the text above, which is a resource ID. The swap in
// `selectTone` happens once; the ID of this row is not compared again.
constexpr int supersedingTone = 186;
// The live-cut family (rows 121..125) may carry hand-tuned rig overrides.
constexpr int liveCutTone = 121;
// The one tone whose profile document carries a rig of its own.
constexpr int ownRigTone = 126;

// Session settings belong to the player, not to a tone.
bool isSessionKey (const juce::String& key)
{
    // Built on the first call and shared afterwards. The lookup is case-sensitive and wants the
    // whole key, so "gateOn" is listed beside "gate" rather than covered by it.
    static const juce::StringArray keys { "input", "output", "gate", "gateOn", "source",
                                          "mode", "amount", "link", "matchStyle", "transpose" };
    return keys.contains (key);
}

// A family rig is a whole-rig render; the learn window, the metronome and the tempo stay as they are.
bool isFamilyRigSkipped (const juce::String& key)
{
    // The prefix test takes in any key that begins with "metronome". Skipping "globalBpm" keeps
    // the tempo that `selectTone` wrote earlier from the song, or the player's own tempo if the
    // song had none.
    return isSessionKey (key) || key == "duration" || key.startsWith ("metronome") || key == "globalBpm";
}

bool hasFamilyRig (const juce::String& resourceId)
{
    // The underscore is part of each prefix, so "OneV2_Take" matches and "OneV2Take" does not.
    // `selectTone` asks after the superseded ID has been swapped, so it is the replacing row's ID
    // that is tested here.
    for (const char* prefix : { "OneV2_", "TeenSpiritV2_", "LibraryV2_", "DIFit_" })
        if (resourceId.startsWith (prefix))
            return true;
    return false;
}

const juce::String& liveCutPrefix()
{
    // The family's prefix is cut from the first row's own ID, underscore included: an ID such as
    // "Family_Take" would give "Family_". An ID without an underscore is returned whole, and an
    // empty ID gives an empty prefix, which the caller has to rule out.
    static const auto prefix = toneResourceId (liveCutTone).upToFirstOccurrenceOf ("_", true, false);
    return prefix;
}

// The explicit size means the data need not end in a zero byte. Text that does not parse gives a
// void value, which the readers below treat as a document with nothing in it.
juce::var parseText (const char* data, int size) { return juce::JSON::parse (juce::String::fromUTF8 (data, size)); }

juce::var toneProfileDocument (int tone)
{
    const auto& row = toneRecord (tone);
    return parseText (row.profileJson, row.profileJsonSize);
}

// Returns a reference into the array held by the given value, so the caller must keep that value's
// document alive while it walks the elements. Anything that is not an array, a missing key
// included, gives the shared empty array, so loops need no check of their own.
const juce::Array<juce::var>& elementsOf (const juce::var& array)
{
    static const juce::Array<juce::var> none;
    const auto* elements = array.getArray();
    return elements != nullptr ? *elements : none;
}

// Every write goes through the parameter's own range, so values are clamped and snapped; an ID
// that names no parameter, or a value that is no finite number, is skipped.
void writePlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    // `setValueNotifyingHost` expects the normalised 0 to 1 position, so a real value has to be
    // converted first. On a linear range of 0 to 10, 2.5 is sent as 0.25.
    if (auto* parameter = tree.getParameter (id); parameter != nullptr && std::isfinite (value))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// For values that are already normalised, such as a parameter's own default. Sending one of those
// through `writePlain` would convert it a second time.
void writeNormalised (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (value);
}

void writeSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& id, bool on)
{
    // Uses the two ends of the normalised range, so it does not depend on how the switch's real
    // values are laid out.
    writeNormalised (tree, id, on ? 1.0f : 0.0f);
}

// Writes an object's properties in stored order, leaving out keys for which `skip` returns true.
// The property names are parameter IDs and the values are in real units. A value that is not an
// object writes nothing, so a tone without such a document passes through unchanged.
template <typename Skip>
void writeProperties (juce::AudioProcessorValueTreeState& tree, const juce::var& object, Skip skip)
{
    if (auto* properties = object.getDynamicObject())
        for (const auto& property : properties->getProperties())
            if (const auto key = property.name.toString(); ! skip (key))
                writePlain (tree, key, static_cast<float> (property.value));
}

// The last entry keyed on the row's texts, or null.
template <typename Entry>
const Entry* lastEntryFor (const std::vector<Entry>& entries, const ToneRecord& row)
{
    // The search runs to the end on purpose: an entry appended later replaces an earlier one with
    // the same texts. Both texts have to match, since one song can have several rows, as "Wolves
    // of the Weir" has "Clean 1" and "Verse crunch". The result points into the vector and is
    // valid only while that vector is left unchanged.
    const Entry* found = nullptr;
    for (const auto& entry : entries)
        if (std::strcmp (entry.name, row.name) == 0 && std::strcmp (entry.song, row.song) == 0)
            found = &entry;
    return found;
}

// Guards against applying a document to the wrong row when IDs and rows have drifted apart. A
// missing field reads as empty text and so does not match a row that has a name and a song.
bool namesRow (const juce::var& document, const juce::String& song, const juce::String& name)
{
    return document["song"].toString() == song && document["name"].toString() == name;
}
} // namespace

ToneRigSources embeddedToneRigSources()
{
    // The values are matched to the members of `ToneRigSources` by position. `rigOverrides`,
    // `ownRigDocument` and `reverbCompanions` share one signature, so swapping two of them would
    // still compile and would feed the wrong document to `selectTone`.
    return { std::vector<ToneEffectDefaults> (std::begin (toneEffectDefaults), std::end (toneEffectDefaults)),
             std::vector<ToneSynthDefaults> (std::begin (toneSynthDefaults), std::end (toneSynthDefaults)),
             &HarmosineProcessor::approvedProposalSound,
             []
             {
                 // Parsed on the first call and kept for the life of the program. The returned
                 // value shares the parsed object instead of duplicating it, so callers must treat
                 // it as read-only; a change would show up in later selections.
                 static const auto document = parseText (VR::ToneRigOverrides_json, VR::ToneRigOverrides_jsonSize);
                 return document;
             },
             []
             {
                 static const auto document = toneProfileDocument (ownRigTone);
                 return document;
             },
             toneProfileDocument,
             []
             {
                 static const auto document = parseText (VR::ReverbCompanions_json, VR::ReverbCompanions_jsonSize);
                 return document;
             } };
}

ProfileCurve parseToneProfile (int tone)
{
    // The name found in the document, if any, is replaced, so the curve carries the same name as
    // the tone's row.
    auto curve = profileCurveFromJson (toneProfileDocument (tone));
    curve.name = getToneName (tone);
    return curve;
}

//==============================================================================
void HarmosineProcessor::chooseDefaultTone()
{
    // Takes the lowest listed index. If no tone is listed, nothing is selected and the current
    // state stays. The choice goes through `selectTone`, so the same refusals apply here.
    for (int tone = 0; tone < toneCount; ++tone)
    {
        if (isListedTone (tone))
        {
            selectTone (tone);
            return;
        }
    }
}

// Runs on the message thread and holds no lock while it writes: every write notifies the
// parameter's listeners at once, and a listener may call back into the processor.
void HarmosineProcessor::selectTone (int tone)
{
    // Leaves before anything is touched, so a refused selection changes neither parameters nor the
    // current tone nor the status text.
    if (learnState.load() != 0 || ampMode.load())
        return;
    // Has to be a named object: it lives until the function returns and so spans all the parameter
    // writes below. An unnamed temporary would end on this line.
    const CommandWrites::Scope ownWrites (commandWrites);

    // Clamping comes before the first row lookup: -3 becomes 0 and an index past the end becomes
    // the last row.
    tone = juce::jlimit (0, toneCount - 1, tone);
    auto resourceId = toneResourceId (tone);
    // The assignment inside the call moves `tone` along with `resourceId`. The row, the texts, the
    // stored index and the profile below therefore all describe the replacing row, with no mix of
    // the two.
    if (resourceId == supersededToneId)
        resourceId = toneResourceId (tone = supersedingTone);
    const auto& row = toneRecord (tone);
    const auto name = getToneName (tone), song = getToneSongName (tone);
    auto& tree = parameters;
    const auto write = [&tree] (const juce::String& id, float value) { writePlain (tree, id, value); };

    // Read once, because the request flag and the status text at the end must agree even if the
    // flag changes while the rig is being written.
    const bool reuse = cachedPerformanceAvailable.load();
    // The results that belong to the previous tone are marked invalid before `currentTone`
    // changes, so the new index is not published while the old flags still stand.
    matchValid.exchange (false);
    levelsValid.exchange (false);
    ++calibrationCounter;
    currentTone.exchange (tone);

    installProfileCurve (parseToneProfile (tone));

    // A tempo of 0 or less means there is none for this song, and the current `globalBpm` is then
    // kept.
    if (const auto bpm = songTempoBpm (song, name); bpm > 0.0f)
        write ("globalBpm", bpm);
    // Cleared for every selection and set again only by a matching reverb companion at the end.
    // Without this, the mode would carry over from the tone before.
    writeSwitch (tree, "doublerAdditive", false);

    // What a tone does not describe starts from the layout's defaults.
    for (int slot = 2; slot <= 12; ++slot)
        for (const char* field : { "Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Attack", "Position" })
        {
            // The slot numbers 2 to 12 are passed on as 1 to 11. With nine fields each, that makes
            // 99 parameters returned to their defaults, so pedals from the previous tone do not
            // linger.
            const auto id = pedalSlotParameterId (slot - 1, field);
            // `getDefaultValue` is already normalised, hence `writeNormalised`. An ID without a
            // parameter is passed over.
            if (auto* parameter = tree.getParameter (id))
                writeNormalised (tree, id, parameter->getDefaultValue());
        }
    static constexpr std::pair<const char*, float> resets[] = {
        { "cleanGain", 0.0f }, { "cleanLowpass", 0.0f }, { "pedalTone", 0.5f }, { "boostTight", 0.5f },
        { "compressAmount", 0.5f }, { "compressAttack", 10.0f }, { "eq90", 0.0f }, { "eq250", 0.0f },
        { "eq750", 0.0f }, { "eq2200", 0.0f }, { "eq6500", 0.0f }
    };
    // These values are in real units, 10.0 for `compressAttack` for example, so they go through
    // the converting write. They come before the row and the documents, which may set the same IDs
    // again.
    for (const auto& [id, value] : resets)
        write (id, value);
    for (const char* id : graphicEqParameterIds)
        write (id, 0.0f);

    // Pedal 0 stands for no pedal: the switch goes off, while the drive and level are written all
    // the same.
    writeSwitch (tree, "pedalOn", row.pedal != 0);
    write ("pedal", (float) row.pedal);
    write ("pedalDrive", row.pedalDrive);
    write ("pedalLevel", row.pedalLevel);
    write ("bass", row.bass);
    write ("middle", row.middle);
    write ("treble", row.treble);
    write ("presence", row.presence);
    write ("resonance", row.resonance);
    write ("master", row.master);
    write ("amp", (float) row.amp);
    write ("cab", (float) row.cab);
    write ("drive", row.drive);
    writeSwitch (tree, "ampOn", true);
    writeSwitch (tree, "cabOn", true);
    write ("delay", row.delay);
    write ("time", row.time);
    write ("reverb", row.reverb);
    write ("doubler", row.doubler);

    static constexpr ToneEffectDefaults plainEffects { "", "", 0.28f, 0.75f, 0, 0, 0.0f, 1.2f, 0.5f };
    // A row without an entry gets the plain values rather than keeping the last tone's effects.
    // The tables hold whole sets, so a match replaces all seven values: row 59 brings chorus mix
    // 0.8, rate 1.0 and depth 0.697 along with its delay values.
    const auto* effectsEntry = lastEntryFor (toneRigSources.effectDefaults, row);
    const auto& effects = effectsEntry != nullptr ? *effectsEntry : plainEffects;
    write ("delayFeedback", effects.delayFeedback);
    write ("delayTone", effects.delayTone);
    write ("delayMode", (float) effects.delayMode);
    write ("roomIr", (float) effects.roomIr);
    write ("chorusMix", effects.chorusMix);
    write ("chorusRate", effects.chorusRate);
    write ("chorusDepth", effects.chorusDepth);
    // Off for every tone at this point. It is not a session key, so a document applied below may
    // still turn it on.
    writeSwitch (tree, "delaySync", false);

    static constexpr ToneSynthDefaults plainSynth { "", "", 0.8f, 0.5f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 0.3f, 0.1f, 0.3f, 1.0f };
    // Same fallback as for the effects. Tones that are not synth tones are written too, which
    // clears the voice left by an earlier synth tone.
    const auto* synthEntry = lastEntryFor (toneRigSources.synthDefaults, row);
    const auto& synthValues = synthEntry != nullptr ? *synthEntry : plainSynth;
    write ("synthSquare", synthValues.square);
    write ("synthSub", synthValues.sub);
    write ("synthPoly", synthValues.poly);
    write ("synthDrive", synthValues.drive);
    write ("synthCutoff", synthValues.cutoff);
    write ("synthResonance", synthValues.resonance);
    write ("synthEnv", synthValues.env);
    write ("synthDecay", synthValues.decay);
    write ("synthAttack", synthValues.attack);
    write ("synthRelease", synthValues.release);
    write ("synthLevel", synthValues.level);

    // From here on the sources are sparse: they change only the parameters they name, and the rest
    // keeps what the row and tables gave.
    writeProperties (tree, toneRigSources.approvedSound (*this, tone), isSessionKey);

    // An empty prefix would match every ID, so it is ruled out first.
    if (liveCutPrefix().isNotEmpty() && resourceId.startsWith (liveCutPrefix()))
    {
        // The local value keeps the parsed tree alive while the loop walks a reference into it.
        const auto overrides = toneRigSources.rigOverrides();
        // There is no early exit: if several entries match, all are applied in document order and
        // the last one wins for a shared key.
        for (const auto& entry : elementsOf (overrides["tones"]))
            if (entry["id"].toString() == resourceId && namesRow (entry, song, name))
                writeProperties (tree, entry["parameters"], isSessionKey);
    }

    // Compares IDs, not indices, so a row that shares the resource ID gets the rig as well.
    if (resourceId == toneResourceId (ownRigTone))
        writeProperties (tree, toneRigSources.ownRigDocument()["rig"]["parameters"], isSessionKey);

    // The switches follow the mixes as they stand here, before any family rig.
    writeSwitch (tree, "delayOn", getParameterValue ("delay") > 0.0f);
    // Reads the parameter back instead of using `effects.chorusMix`, because the documents above
    // may have changed it. With no such change, a table mix of 0.8 turns the chorus on and 0.0
    // turns it off. A family rig that alters the mix later has to name the switch itself.
    writeSwitch (tree, "chorusOn", getParameterValue ("chorusMix") > 0.0f);
    writeSwitch (tree, "reverbOn", getParameterValue ("reverb") > 0.0f);
    // Fixed starting values for the reverb's shape. They replace what the layers above may have
    // set, while the family rig below can still change them.
    write ("reverbDecay", 1.5f);
    write ("reverbPreDelay", 0.0f);
    write ("reverbTone", 0.5f);

    // The prefix is tested first because the document is parsed anew on each call. The rig is used
    // only if the document names this very song and tone.
    if (hasFamilyRig (resourceId))
        if (const auto document = toneRigSources.profileDocument (tone); namesRow (document, song, name))
            writeProperties (tree, document["rig"]["parameters"], isFamilyRigSkipped);

    const auto companions = toneRigSources.reverbCompanions();
    for (const auto& companion : elementsOf (companions["rows"]))
    {
        // Only the first matching row counts. Its mix is held between 0 and 1, so 1.4 is written
        // as 1.0, and it replaces the `doubler` value from all layers above.
        if (companion["reference"].toString() == resourceId)
        {
            writeSwitch (tree, "doublerAdditive", true);
            write ("doubler", juce::jlimit (0.0f, 1.0f, static_cast<float> (companion["mix"])));
            break;
        }
    }

    // Raised after the last parameter write, so the request does not go out while the rig is half
    // written. Storing `false` also withdraws a request left over from an earlier selection.
    applyCachedRequested.exchange (reuse);

    auto status = name + (reuse ? " selected. Reusing this session's performance..."
                                : " selected. Rig starting point loaded; play once to calibrate.");
    // The sign comes with the number, so a row with -2 reads "Built-in -2 st".
    if (row.builtInTranspose != 0)
        status << " Built-in " << juce::String (row.builtInTranspose) << " st; global transpose adds to this.";
    setStatusText (status);
}
