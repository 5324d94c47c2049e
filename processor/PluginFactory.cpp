/*
 * Hands the plug-in wrapper a new processor built with an empty file path.
 */
#include "processor/HarmosineProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HarmosineProcessor (juce::File());
}
