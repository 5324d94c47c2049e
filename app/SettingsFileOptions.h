#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The application's settings file: a JUCE properties file "Vevudurur Release.settings" in
// the user's application-data folder. The shell owns it; the cloud connection reads its
// account-service keys from it.
inline juce::PropertiesFile::Options vevudururSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vevudurur Release";
    options.filenameSuffix = ".settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    return options;
}
