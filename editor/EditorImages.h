#pragma once

#include <juce_graphics/juce_graphics.h>

// An embedded picture by resource name, decoded on first use and kept for the process's
// life (message thread); a null image when there is no such resource.
juce::Image embeddedImage (const char* resourceName);

// The same picture resampled once to width x height and kept, for pictures painted at one size
// every frame; a null image when there is no such resource.
juce::Image embeddedImageScaled (const char* resourceName, int width, int height);
