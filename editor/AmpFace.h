#pragma once

#include "processor/AmpModelRules.h"

#include <juce_graphics/juce_graphics.h>

// Where things sit on the amp faces: the faces are painted for this layout, and both the
// knob layout and the amp page's painting read it from here.

// The face shown for an amp model (0..8), 11 for the Heavy Metal voice.
int ampFaceIndex (int ampIndex, bool heavyMetal);

// The embedded picture of a face index (0..11).
const char* ampFaceImageName (int faceIndex);

// The face's knob row in content coordinates (x 124, 932 wide) and how many knobs sit on it.
struct AmpKnobBand
{
    juce::Rectangle<int> area;
    int knobCount;
};
AmpKnobBand ampKnobBand (int ampIndex, bool heavyMetal);

// The centre x of knob i of n on the face, in content coordinates.
int ampFaceKnobCentreX (int i, int n);

// The knob captions' colour: dark on a light face, else the editor's text colour; read from the
// face's pixel under the caption band.
juce::Colour ampCaptionColour (const juce::Image& face);

// The nameplate's metal: top and bottom of its gradient and its outline.
struct NameplateColours
{
    juce::Colour top, bottom, outline;
    bool plain; // the plain plate is stroked twice
};
NameplateColours ampNameplateColours (int ampIndex, bool heavyMetal);
