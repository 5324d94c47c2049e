#pragma once

#include "engine/analysis/ProfileCurve.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class HarmosineProcessor;

// Effect settings of songs whose delay, room or chorus differ from the plain defaults, keyed on
// the tone row's name and song texts.
struct ToneEffectDefaults
{
    const char* name;
    const char* song;
    float delayFeedback, delayTone;
    int delayMode, roomIr;
    float chorusMix, chorusRate, chorusDepth;
};

// The synth voice of the synth tones, keyed like the effect settings.
struct ToneSynthDefaults
{
    const char* name;
    const char* song;
    float square, sub, poly, drive, cutoff, resonance, env, decay, attack, release, level;
};

constexpr int toneEffectDefaultCount = 58;
constexpr int toneSynthDefaultCount = 3;
extern const ToneEffectDefaults toneEffectDefaults[toneEffectDefaultCount];
extern const ToneSynthDefaults toneSynthDefaults[toneSynthDefaultCount];

// Where tone selection takes what it layers over a tone's row, in the order it applies them.
// The processor starts with the embedded product data; tests put documents of their own here.
struct ToneRigSources
{
    std::vector<ToneEffectDefaults> effectDefaults;
    std::vector<ToneSynthDefaults> synthDefaults;
    // An object of parameter ID to real value, or anything else when the tone has none.
    std::function<juce::var (const HarmosineProcessor&, int tone)> approvedSound;
    // {"tones": [{"id", "song", "name", "parameters"}]}; kept once parsed.
    std::function<juce::var()> rigOverrides;
    // The own-rig tone's profile document; kept once parsed.
    std::function<juce::var()> ownRigDocument;
    // A tone's profile document, parsed afresh on every call.
    std::function<juce::var (int tone)> profileDocument;
    // {"rows": [{"reference", "mix"}]}; kept once parsed.
    std::function<juce::var()> reverbCompanions;
};

ToneRigSources embeddedToneRigSources();

// The tone's reference spectrum from its embedded profile, named after the row (index clamped).
ProfileCurve parseToneProfile (int tone);
