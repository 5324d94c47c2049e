#include "editor/HarmosineEditor.h"
#include "processor/ParameterLayout.h"

#include <cmath>

#include <benchmark/benchmark.h>

// One frame of the editor as the player sees it: a timer tick followed by a full repaint of
// the window at its design size. Goal: well under 8 ms per frame on one core.
namespace
{
// What else is on the page: four pedals on the board, or the tuner open on a played string.
enum class Extra { none, pedals, tuner };

void frame (benchmark::State& state, bool ampMode, int section, Extra extra = Extra::none)
{
    juce::ScopedJuceInitialiser_GUI gui;
    HarmosineProcessor processor;
    HarmosineEditor editor (processor);
    if (ampMode)
    {
        processor.ampMode.store (true);
        editor.timerCallback();
    }
    if (extra == Extra::pedals)
        for (int p = 0; p < 4; ++p)
        {
            auto* type = processor.parameters.getParameter (pedalSlotParameterId (p, "Type"));
            type->setValueNotifyingHost (type->convertTo0to1 ((float) (p + 4)));
        }
    editor.setSection (section);
    if (extra == Extra::tuner)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0, i = 0; b < 16; ++b)
        {
            for (int j = 0; j < 512; ++j, ++i)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, j, 0.3f * (float) std::sin (6.283185307179586 * 82.41 * i / 48000.0));
            processor.processBlock (block, midi);
        }
        editor.tunerTab.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    editor.stopTimer();

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        editor.timerCallback();
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (800, 500));
    }
}
} // namespace

BENCHMARK_CAPTURE (frame, songMatchPage, false, 0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, songAmpPage, false, 3)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioEqPage, true, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioAmpPage, true, 3)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioCabinetPage, true, 4)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioEffectsPage, true, 2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioPedalPage, true, 5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, studioPedalBoardFull, true, 5, Extra::pedals)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, songAmpPageTunerOnLowE, false, 3, Extra::tuner)->Unit (benchmark::kMillisecond);
