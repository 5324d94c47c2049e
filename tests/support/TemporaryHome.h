#pragma once

#include "tests/support/UniqueTemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh folder for the object's life, so the per-user files a test writes
// (settings, setup state) never touch the user's own.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File settingsFolder() const { return folder.getChildFile (".Vevudurur Release"); }
    juce::File settingsFile() const { return settingsFolder().getChildFile ("Vevudurur Release.settings"); }
    juce::File setupFile() const { return folder.getChildFile (".config/Vevudurur/setup.json"); }

    juce::File folder = makeUniqueTemporaryFolder ("vevudurur-home");

private:
    juce::String previous;
};
