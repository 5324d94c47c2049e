#pragma once

#include "processor/HarmosineProcessor.h"

#include <gtest/gtest.h>

// A processor built the way the standalone wrapper builds it, with helpers to set
// parameters by their plain values.
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<HarmosineProcessor> (juce::File()); }
    void TearDown() override { processor = nullptr; }

    void setPlain (const juce::String& id, float plainValue)
    {
        auto* p = processor->parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    RigSettings capture() const
    {
        RigSettings s;
        processor->captureRigSettings (s);
        return s;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<HarmosineProcessor> processor;
};
