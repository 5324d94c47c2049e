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
    processor.currentTone.store (tone);
}
