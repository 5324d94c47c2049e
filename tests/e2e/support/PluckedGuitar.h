#pragma once

#include <vector>

// A deterministic guitar-like test phrase: Karplus-Strong plucked strings at DI level.
namespace pluckedGuitar
{
// Six single notes up the open strings, then a strummed E major chord left to ring,
// normalised to a peak of peakLevel (a passive pickup straight into an interface).
std::vector<float> renderPhrase (double sampleRate, float peakLevel);
} // namespace pluckedGuitar
