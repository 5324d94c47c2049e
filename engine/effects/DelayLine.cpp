/*
 * Readies the circular buffer ahead of playback, since a resize can allocate memory.
 */
#include "engine/effects/DelayLine.h"

void StereoDelayLine::prepare (int lengthInSamples)
{
    if (buffer.getNumChannels() != 2 || buffer.getNumSamples() != lengthInSamples)
        buffer.setSize (2, lengthInSamples);
    buffer.clear();
    writePosition = 0;
}
