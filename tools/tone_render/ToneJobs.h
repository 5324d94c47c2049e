#pragma once

#include "processor/HarmosineProcessor.h"

#include <functional>
#include <memory>
#include <vector>

// Runs one job per tone on up to `threads` workers, a new one starting as soon as one
// finishes. Each job's processor is built, set to the tone by `setTone`, prepared and
// destroyed on the calling (message) thread; only `work` runs on the workers. `done`
// (calling thread) hears each finished job's position in `tones`.
void runToneJobs (const std::vector<int>& tones, int threads, double sampleRate, int blockSize,
                  const std::function<void (HarmosineProcessor& processor, int tone)>& setTone,
                  const std::function<void (size_t job, HarmosineProcessor& processor)>& work,
                  const std::function<void (size_t completed)>& done);
