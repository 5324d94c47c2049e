#pragma once

#include <juce_core/juce_core.h>

namespace vevudururCloud
{
// Bytes received from outside as text, decoded once when all of them have arrived, so a
// character split between two reads stays whole. Bytes that are not valid UTF-8, or that
// hold a zero byte, give an empty text: nothing from outside is decoded past its end.
juce::String decodeUtf8 (const juce::MemoryBlock& bytes);
} // namespace vevudururCloud
