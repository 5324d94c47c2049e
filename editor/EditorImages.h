#pragma once

#include <juce_graphics/juce_graphics.h>

// An embedded picture by resource name, decoded on first use and kept for the process's
// life (message thread); a null image when there is no such resource.
juce::Image embeddedImage (const char* resourceName);

// Draws a picture fitted into a box (centred, aspect kept), then moved by a transform, from
// a copy resampled once to the pixels the context will cover: pictures drawn at a fixed size
// every frame are then not resampled every frame. Copies are kept per picture and size.
void drawFittedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> box,
                      const juce::AffineTransform& transform = {});
