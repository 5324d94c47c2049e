// Knob images for the twelve amp faces, in the editor's amp-knob order.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/KnobPainter.h"
#include "tools/artwork/Noise.h"

namespace vevArt
{
namespace
{
// Describes a set of knobs as table rows and queues one PNG per row on the shared artwork list.
// Nothing is painted when the rows are queued: the stored function paints and encodes later, on
// whichever worker thread picks the job up. The table is therefore read from several threads and
// must stay constant.
constexpr int knobSize = 256;

struct AmpKnob
{
    // Serves as output name, manifest key and source of the paint seed, so renaming a knob also
    // changes the seed handed to paintKnob.
    const char* fileName;
    KnobStyle style;
};

// Globals in one file are initialised in order of definition, so these must stay above the table
// that copies them.
const juce::Colour gold (0xffd9b463), chrome (0xffdfe3e6), black (0xff1b1c1d), cream (0xffe9e0c8), white (0xfff4f4ef);

// Only the two skirted rows give a last colour; the others leave it at its default with {}.
const AmpKnob ampKnobs[] = {
    { "amp-knob-clean-v1.png",        { KnobBody::skirted,     black,                   KnobCap::glossy,    juce::Colour (0xff202122), 0.62f, white, juce::Colour (0xff8f959a) } },
    { "amp-knob-british-v1.png",      { KnobBody::knurled,     black,                   KnobCap::spunMetal, gold,                      0.66f, black, {} } },
    { "amp-knob-515-rig-v1.png",      { KnobBody::knurled,     juce::Colour (0xff232425), KnobCap::spunMetal, chrome,                  0.6f,  black, {} } },
    { "amp-knob-515-red-v1.png",      { KnobBody::fluted,      juce::Colour (0xff1e1e1f), KnobCap::glossy,    juce::Colour (0xff2a2a2b), 0.55f, juce::Colour (0xffff3b30), {} } },
    { "amp-knob-515-blue-v1.png",     { KnobBody::fluted,      juce::Colour (0xff1e1f22), KnobCap::glossy,    juce::Colour (0xff26292e), 0.55f, juce::Colour (0xff49a2ff), {} } },
    { "amp-knob-mega-four-v1.png",    { KnobBody::knurled,     juce::Colour (0xff161616), KnobCap::spunMetal, juce::Colour (0xffc7a050), 0.42f, white, {} } },
    { "amp-knob-slow-1000-v1.png",    { KnobBody::smooth,      juce::Colour (0xffc9cdd0), KnobCap::spunMetal, chrome,                  0.8f,  black, {} } },
    { "amp-knob-sexi-v1.png",         { KnobBody::fluted,      cream,                   KnobCap::spunMetal, gold,                      0.58f, juce::Colour (0xff2a1d0c), {} } },
    { "amp-knob-synth-v1.png",        { KnobBody::smooth,      juce::Colour (0xffa9b0b5), KnobCap::spunMetal, juce::Colour (0xffcfd6da), 0.88f, juce::Colour (0xff29e0d0), {} } },
    { "amp-knob-crunch-lab-v1.png",   { KnobBody::fluted,      juce::Colour (0xff1c1c1c), KnobCap::spunMetal, chrome,                  0.5f,  juce::Colour (0xffff8a1e), {} } },
    { "amp-knob-blue-current-v1.png", { KnobBody::skirted,     juce::Colour (0xff1a2a48), KnobCap::glossy,    juce::Colour (0xffe8e4d8), 0.6f,  juce::Colour (0xff1a2a48), juce::Colour (0xffa9b0b6) } },
    { "amp-knob-heavy-metal-v1.png",  { KnobBody::knurled,     juce::Colour (0xff111111), KnobCap::glossy,    juce::Colour (0xff1a1a1a), 0.58f, juce::Colour (0xffff2a1a), {} } },
};
} // namespace

void addAmpKnobs (ArtworkList& list)
{
    // The reference matters: the lambda keeps pointing at the table row, which lives as long as
    // the program. Capturing a loop copy by reference would dangle before render runs.
    for (auto& knob : ampKnobs)
        list.push_back ({ knob.fileName, [&knob] { return encodePng (paintKnob (knob.style, knobSize, seedFromText (knob.fileName)), false); } });
}
} // namespace vevArt
