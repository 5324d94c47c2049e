#pragma once

#include <juce_core/juce_core.h>

// The per-user record of a finished setup guide: "Vevudurur/setup.json" in the user's
// application-data folder, holding {"guideVersion":1}.
namespace setupState
{
constexpr const char* finished = "{\"guideVersion\":1}";

juce::File file();

// The recorded guide version in the file's bytes; 0 for anything that is not valid UTF-8
// holding a JSON object with that key.
int readGuideVersion (const void* data, size_t size);
} // namespace setupState
