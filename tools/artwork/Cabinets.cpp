// Speaker cabinet fronts (aspect 10:7): tolex shell, piping, grille cloth with the
// speakers' silhouettes showing through it, corner protectors and a maker's badge.

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"
#include "tools/artwork/Noise.h"
#include "tools/artwork/Textures.h"

namespace vevArt
{
namespace
{
// Paints speaker cabinet fronts from a table of styles and queues one PNG per style. paintCabinet
// works from back to front: shell, grille, piping, badge, then corners, so a later layer covers an
// earlier one. The speakers are never drawn on the cabinet itself; speakerMask paints them into a
// separate image that is multiplied into the grille texture before that is placed. Rendering is
// deferred and may run on several threads, so the table must stay constant.
constexpr int cabWidth = 900, cabHeight = 630;

enum class Grille { cloth, perforated };

// Rows are filled by position, so the field order here must match the braces in cabinetStyles.
struct CabinetStyle
{
    const char* fileName;
    int columns, rows;             // speaker layout
    juce::Colour tolex;
    float grain;
    Grille grille;
    // Read only for Grille::cloth; perforated styles leave it empty.
    GrilleCloth cloth;
    // Read only for Grille::perforated.
    juce::Colour metal;            // perforated grille colour
    juce::Colour piping;           // transparent: none
    juce::Colour corners;
    float showThrough;             // how much of the speakers shows through the grille
};

juce::Image speakerMask (int w, int h, const CabinetStyle& s)
{
    juce::Image mask (juce::Image::ARGB, w, h, true);
    juce::Graphics g (mask);
    // Filling first makes the mask opaque everywhere, with a light tone between the speakers.
    g.fillAll (juce::Colour (0xffd8d8d8));
    const float cellW = (float) w / (float) s.columns, cellH = (float) h / (float) s.rows;
    // The smaller side of a cell decides, so cones stay round and inside their cell. On the 809 by
    // 543 mask, two by two cells measure 404.5 by 271.5 and give a radius of about 119; a single
    // row of two gives about 178.
    const float radius = std::min (cellW, cellH) * 0.44f;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c)
        {
            const P centre (cellW * ((float) c + 0.5f), cellH * ((float) r + 0.5f));
            g.setColour (juce::Colour (0xff303030));
            // This disc reaches 5 % beyond the cone and leaves a dark ring around it. Its diameter
            // is 0.924 of the smaller cell side, so neighbours never touch.
            g.fillEllipse (R (radius * 2.1f, radius * 2.1f).withCentre (centre));
            drawSpeakerCone (g, centre, radius, juce::Colour (0xff8a8a8a));
        }
    return mask;
}

juce::Image paintCabinet (const CabinetStyle& s)
{
    // The file name fixes the seed; the grille uses the next number so that it does not share the
    // shell's.
    const uint32_t seed = seedFromText (s.fileName);
    juce::Image image (juce::Image::ARGB, cabWidth, cabHeight, true);
    juce::Graphics g (image);
    const R all (0.0f, 0.0f, (float) cabWidth, (float) cabHeight);

    juce::Path shell;
    shell.addRoundedRectangle (all.reduced (2.0f), 22.0f);
    fillTextured (g, shell, makeTolex (cabWidth, cabHeight, s.tolex, seed, s.grain), {});
    {
        // The clip keeps the top-to-bottom shading off the transparent corners and is lifted
        // before the bevel is drawn.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shell);
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.12f), 0.0f, 0.0f,
                                    juce::Colours::black.withAlpha (0.35f), 0.0f, (float) cabHeight, false);
        g.setGradientFill (light);
        g.fillRect (all);
    }
    bevel (g, shell, 3.0f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.8f));

    // The grille spans exactly the microphones' travel on the placement pad: the pad fits
    // this face to its stage height, and its microphones (48 pixels wide) move from 5 % to
    // 95 % of the face's width; keep the margins in step with that.
    const R front = all.reduced (46.0f, 44.0f);
    // With the margins above, the front runs from x = 46 to 854 and is 808 by 542 pixels; 46 of
    // 900 is about 5.1 %.
    juce::Path frontShape;
    frontShape.addRoundedRectangle (front, 8.0f);
    juce::Image grille = s.grille == Grille::cloth
        ? makeGrilleCloth ((int) front.getWidth() + 1, (int) front.getHeight() + 1, s.cloth, seed + 1u)
        : makePerforatedMetal ((int) front.getWidth() + 1, (int) front.getHeight() + 1, s.metal, seed + 1u, 8.0f);
    // The mask takes its size from the grille image so the two match pixel for pixel. This must
    // happen before the grille is drawn, since later changes to the texture would not reach the
    // cabinet.
    multiplyByMask (grille, speakerMask (grille.getWidth(), grille.getHeight(), s), s.showThrough);
    fillTextured (g, frontShape, grille, front.getTopLeft());
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (frontShape);
        // A shadow under the top edge, fading out over 30 pixels, sets the grille back into the
        // shell.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, front.getY(),
                                                 juce::Colours::transparentBlack, 0.0f, front.getY() + 30.0f, false));
        g.fillRect (front);
        // The radial gradient reaches its end colour at the corner distance, so the corners are
        // darkest and the centre is untouched.
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, front.getCentreX(), front.getCentreY(),
                                                 juce::Colours::black.withAlpha (0.35f), front.getX(), front.getY(), true));
        g.fillRect (front);
    }
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (front, 8.0f, 2.0f);

    // A style that passes {} gets the default colour, which is transparent, and skips the cord
    // entirely.
    if (! s.piping.isTransparent())
    {
        juce::Path cord;
        // The cord's centre line lies 7 pixels outside the grille. Its widest coloured stroke is
        // 5.5 pixels, so it starts 4.25 pixels clear of the grille edge.
        cord.addRoundedRectangle (front.expanded (7.0f), 12.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // Three strokes of falling width build a round cord: a shadow shifted down, a darker body,
        // then a narrow light band moved up and left.
        g.strokePath (cord, juce::PathStrokeType (7.0f), juce::AffineTransform::translation (0.0f, 2.0f));
        g.setColour (s.piping.darker (0.4f));
        g.strokePath (cord, juce::PathStrokeType (5.5f));
        g.setColour (s.piping);
        g.strokePath (cord, juce::PathStrokeType (3.0f), juce::AffineTransform::translation (-0.5f, -0.8f));
    }

    // Maker's badge, top left of the grille.
    const R badge (front.getX() + 26.0f, front.getY() + 20.0f, 150.0f, 34.0f);
    juce::Path badgeShape;
    badgeShape.addRoundedRectangle (badge, 6.0f);
    dropShadow (g, badgeShape, juce::Colours::black.withAlpha (0.7f), 6, { 1, 3 });
    g.setGradientFill (chromeGradient (badge));
    g.fillPath (badgeShape);
    g.setColour (juce::Colour (0xff15191b));
    // Inset by 3 pixels, so the chrome below remains visible as a rim.
    g.fillRoundedRectangle (badge.reduced (3.0f), 4.0f);
    drawEngravedText (g, "VEVUDURUR", font (Face::condensedBold, 20.0f), badge.reduced (6.0f, 2.0f),
                      juce::Colour (0xffe6e8e4), juce::Justification::centred);

    // The corner number runs clockwise from 0 at the top left and must agree with the point passed
    // beside it.
    const float size = 72.0f;
    drawCornerProtector (g, { 3.0f, 3.0f }, size, 0, s.corners);
    drawCornerProtector (g, { (float) cabWidth - 3.0f, 3.0f }, size, 1, s.corners);
    drawCornerProtector (g, { (float) cabWidth - 3.0f, (float) cabHeight - 3.0f }, size, 2, s.corners);
    drawCornerProtector (g, { 3.0f, (float) cabHeight - 3.0f }, size, 3, s.corners);
    return image;
}

// Perforated rows need {} for the cloth and cloth rows {} for the metal, because leaving one out
// would shift the later values into the wrong fields.
const CabinetStyle cabinetStyles[] = {
    { "cabinet-v1.png", 2, 1, juce::Colour (0xff191919), 2.2f, Grille::cloth,
      { juce::Colour (0xff8d8c88), juce::Colour (0xff3b3b3a), 3.8f, Weave::saltPepper }, {}, juce::Colour (0xffbdbdb7), juce::Colour (0xffb9bec2), 0.45f },
    { "cab-greenback-v2.png", 2, 2, juce::Colour (0xff171717), 3.4f, Grille::cloth,
      { juce::Colour (0xffb9a57c), juce::Colour (0xff5e4c33), 4.2f, Weave::basket }, {}, juce::Colour (0xffe9e4d6), juce::Colour (0xff3b3d3f), 0.4f },
    { "cab-vintage30-v2.png", 2, 1, juce::Colour (0xff141414), 2.0f, Grille::cloth,
      { juce::Colour (0xff2b2b2b), juce::Colour (0xff111111), 3.6f, Weave::plain }, {}, {}, juce::Colour (0xffb9bec2), 0.55f },
    { "cab-mesa-v30-v2.png", 2, 2, juce::Colour (0xff131313), 2.6f, Grille::perforated,
      {}, juce::Colour (0xff3a3d40), {}, juce::Colour (0xffb9bec2), 0.6f },
    { "cab-evm-v2.png", 2, 2, juce::Colour (0xffd9cfb4), 2.4f, Grille::cloth,
      { juce::Colour (0xffc9a86c), juce::Colour (0xff9c7c47), 6.0f, Weave::wicker }, {}, juce::Colour (0xff3a2a1c), juce::Colour (0xffc8b27a), 0.45f },
    { "cab-crunch-v2.png", 2, 2, juce::Colour (0xffc4601d), 2.3f, Grille::cloth,
      { juce::Colour (0xff2b2a29), juce::Colour (0xff171615), 3.8f, Weave::basket }, {}, juce::Colour (0xffe7e1d3), juce::Colour (0xff2c2d2f), 0.5f },
    { "cab-blue-v2.png", 2, 1, juce::Colour (0xff1c3563), 2.4f, Grille::cloth,
      { juce::Colour (0xff9fb3c9), juce::Colour (0xff5d7089), 3.6f, Weave::saltPepper }, {}, juce::Colour (0xffd7dde3), juce::Colour (0xffb9bec2), 0.45f },
};
} // namespace

void addCabinets (ArtworkList& list)
{
    // Binding by reference lets the stored lambda refer to the static table row, which outlives
    // this call.
    for (auto& style : cabinetStyles)
        list.push_back ({ style.fileName, [&style] { return encodePng (paintCabinet (style), false); } });
}
} // namespace vevArt
