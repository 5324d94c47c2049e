#include "tools/tone_render/ToneRig.h"

#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"

#include <iostream>

namespace
{
const char* const toneColumnIds[] = { "amp", "cab", "pedal", "drive", "pedalDrive", "pedalLevel", "bass", "middle",
                                      "treble", "presence", "resonance", "master", "delay", "time", "reverb", "doubler" };

void setPlain (HarmosineProcessor& processor, const juce::String& id, float value)
{
    if (auto* p = processor.parameters.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    else
        std::cerr << "tone rig: no parameter \"" << id << "\", ignored\n";
}

bool isAcoustic (int tone) { return juce::String::fromUTF8 (toneRecord (tone).name).containsIgnoreCase ("acoustic"); }

// The same rule the content generator uses for the rigs of clean parts.
bool isClean (int tone)
{
    const auto name = juce::String::fromUTF8 (toneRecord (tone).name);
    return name.containsIgnoreCase ("clean") || name.containsIgnoreCase ("acoustic");
}
} // namespace

void applyToneRig (HarmosineProcessor& processor, int tone)
{
    const auto& t = toneRecord (tone);
    const float columns[] = { (float) t.amp, (float) t.cab, (float) t.pedal, t.drive, t.pedalDrive, t.pedalLevel,
                              t.bass, t.middle, t.treble, t.presence, t.resonance, t.master, t.delay, t.time,
                              t.reverb, t.doubler };
    for (size_t k = 0; k < std::size (columns); ++k)
        setPlain (processor, toneColumnIds[k], columns[k]);

    const auto document = juce::JSON::parse (juce::String::fromUTF8 (t.profileJson, t.profileJsonSize));
    if (auto* rig = document["rig"]["parameters"].getDynamicObject())
        for (const auto& property : rig->getProperties())
            setPlain (processor, property.name.toString(), static_cast<float> (property.value));
    // A clean part was recorded clean: the linear clean preamp with the amp off and no drive
    // pedal, and an acoustic part without a guitar cabinet, as the rig documents of such parts
    // have it (make_content.py, clean_road); rows without a document get the road here.
    const bool documentRoad = processor.parameters.getRawParameterValue ("cleanGain")->load() > 0.0f;
    if (isClean (tone) && ! documentRoad)
    {
        setPlain (processor, "ampOn", 0.0f);
        setPlain (processor, "pedalOn", 0.0f);
        setPlain (processor, "cleanGain", 12.0f);
        setPlain (processor, "cleanLowpass", isAcoustic (tone) ? 14000.0f : 8500.0f);
        setPlain (processor, "cabOn", isAcoustic (tone) ? 0.0f : 1.0f);
    }
    processor.currentTone.store (tone);
}
