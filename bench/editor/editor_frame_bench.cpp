#include "editor/HarmosineEditor.h"

#include <benchmark/benchmark.h>

// One frame of the editor as the player sees it: a timer tick followed by a full repaint of
// the window at its design size. Goal: well under 8 ms per frame on one core.
namespace
{
void frame (benchmark::State& state, bool ampMode, int section)
{
    juce::ScopedJuceInitialiser_GUI gui;
    HarmosineProcessor processor;
    HarmosineEditor editor (processor);
    if (ampMode)
    {
        processor.ampMode.store (true);
        editor.timerCallback();
    }
    editor.setSection (section);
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
BENCHMARK_CAPTURE (frame, studioPedalPage, true, 5)->Unit (benchmark::kMillisecond);
