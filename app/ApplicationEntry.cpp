#include "app/VevudururMacApp.h"

// The framework's entry point asks this factory for the application object.
static juce::JUCEApplicationBase* createApplication()
{
    return new VevudururMacApp();
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return createApplication();
}
