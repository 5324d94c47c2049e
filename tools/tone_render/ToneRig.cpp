#include "tools/tone_render/ToneRig.h"

#include "library/ToneTable.h"
#include "processor/HarmosineProcessor.h"

#include <iostream>

namespace
{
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
    processor.selectTone (tone);
    // A clean part was recorded clean: the linear clean preamp with the amp off and no drive
    // pedal, and an acoustic part without a guitar cabinet, as the rig documents of such parts
    // have it (make_content.py, clean_road); a row whose selected rig has no such road gets it here.
    const bool documentRoad = processor.parameters.getRawParameterValue ("cleanGain")->load() > 0.0f;
    if (isClean (tone) && ! documentRoad)
    {
        setPlain (processor, "ampOn", 0.0f);
        setPlain (processor, "pedalOn", 0.0f);
        setPlain (processor, "cleanGain", 12.0f);
        setPlain (processor, "cleanLowpass", isAcoustic (tone) ? 14000.0f : 8500.0f);
        setPlain (processor, "cabOn", isAcoustic (tone) ? 0.0f : 1.0f);
    }
}
