#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

// A new folder in the temporary directory that no other process can be handed: CTest runs test
// processes side by side, and a name checked first and created after can be shared by two.
inline juce::File makeUniqueTemporaryFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-XXXXXX");
    std::string pattern = base.getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder: " + pattern);
    return juce::File (juce::String (pattern));
}
