// libFuzzer target for loading an amp preset file in amp studio.
//
// Whatever the bytes, loading must not crash or hang, and a refused preset changes nothing.
#include "processor/HarmosineProcessor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Both live for the whole run: JUCE's shutdown at exit would otherwise race the processor.
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (gui);
    static auto* processor = []
    {
        auto* p = new HarmosineProcessor (juce::File());
        p->setAmpMode (true);
        return p;
    }();
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("vevudurur_amp_preset_reader_fuzz.snamp");

    if (! file.replaceWithData (data, size))
        return 0;
    juce::MemoryBlock before, after;
    processor->getStateInformation (before);
    const auto result = processor->loadPreset (file);
    processor->getStateInformation (after);
    if (result.failed() && before != after)
        std::abort();
    return 0;
}
