#pragma once

#include "editor/HarmosineWindow.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// A processor and its editor at design size, with HOME in a fresh folder. The tests drive
// the editor as a player would and tick its timer by hand instead of waiting for it.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { editor = std::make_unique<HarmosineEditor> (processor); }

    void tick() { editor->timerCallback(); }
    // A player's click: the button delivers it through the message loop.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        pump (10);
    }
    static void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    float value (const char* id) const { return processor.getParameterValue (id); }
    void setValue (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // The amp studio as a restored state or a mode switch leaves it: the next tick follows.
    void enterAmpMode()
    {
        processor.ampMode.store (true);
        tick();
    }

    // Start the framework as the standalone application does, so it installs its X error
    // handlers before any window goes on the desktop.
    struct StandaloneStart
    {
        StandaloneStart() { juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; }; }
    };

    TemporaryHome home;
    StandaloneStart standaloneStart;
    juce::ScopedJuceInitialiser_GUI gui;
    HarmosineProcessor processor;
    std::unique_ptr<HarmosineEditor> editor;
};
