// libFuzzer target for restoring the plug-in state on a constructed processor.
//
// Whatever the bytes, the restore must not crash, hang or leave a state that does not survive
// its own save: saving, restoring that text and saving again gives the same text.
#include "processor/HarmosineProcessor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Both live for the whole run: JUCE's shutdown at exit would otherwise race the processor.
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (gui);
    static auto* processor = new HarmosineProcessor (juce::File());

    processor->setStateInformation (data, (int) size);
    juce::MemoryBlock saved, savedAgain;
    processor->getStateInformation (saved);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    processor->getStateInformation (savedAgain);
    if (saved != savedAgain)
        std::abort();
    return 0;
}
