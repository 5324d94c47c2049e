/*
 * Paints the amp page and the studio strip, and supplies the layout numbers that the amp faces
 * share with the knobs. paintAmpPage turns the processor's mode and voice and the cached model
 * into a face index, which decides the picture and, with the model, the nameplate, knob band and
 * caption colour. Backdrop, face and nameplate are composed into ampPicture and reused until the
 * face or the power state changes. The title, captions and values are drawn afresh on each paint,
 * the captions and values on top of that picture.
 */
#include "editor/AmpFace.h"
#include "editor/EditorImages.h"
#include "editor/EditorText.h"
#include "editor/HarmosineEditor.h"
#include "editor/Palette.h"
#include "editor/looks/AmpNameplate.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

// The amp page: the amp's face with its nameplate and the captions and values of the knobs laid
// over it, and the studio faces strip above it. Everything is read at paint time.

namespace
{
// The position is the face index: ampFaceIndex gives 0 to 8 for the amp models and 11 for Heavy
// Metal, so the last entry must stay at 11.
const char* const faceImages[] { "ampcleanv3_png",     "ampbritishv3_png",  "amp515rigv3_png",   "amp515redv3_png",
                                 "amp515bluev3_png",   "ampmegafourv3_png", "ampslow1000v3_png", "ampsexiv3_png",
                                 "ampsynthv3_png",     "ampcrunchlabv3_png", "ampbluecurrentv3_png",
                                 "ampheavymetalv3_png" };

// The knob band of each face as fractions of its height: faces 0..8, then Heavy Metal.
constexpr float bandTops[] { 0.638f, 0.632f, 0.622f, 0.642f, 0.647f, 0.619f, 0.625f, 0.642f, 0.625f, 0.63f };
// Runs parallel to bandTops. Heavy Metal is row 9 in both, although its face index is 11.
constexpr float bandBottoms[] { 0.85f, 0.867f, 0.856f, 0.851f, 0.856f, 0.824f, 0.849f, 0.862f, 0.861f, 0.844f };

// ampKnobBand repeats this top (342) and height (367) as plain numbers; moving or resizing the
// face means changing both places.
const juce::Rectangle<int> faceBox { 40, 342, 1100, 367 };
// What the backdrop, the face and the nameplate cover.
const juce::Rectangle<int> ampPictureArea { 24, 334, 1132, 375 };

int nint (double x) { return (int) std::nearbyint (x); }

} // namespace

int ampFaceIndex (int ampIndex, bool heavyMetal) { return heavyMetal ? 11 : juce::jlimit (0, 8, ampIndex); }

const char* ampFaceImageName (int faceIndex) { return faceImages[juce::jlimit (0, 11, faceIndex)]; }

AmpKnobBand ampKnobBand (int ampIndex, bool heavyMetal)
{
    const size_t row = heavyMetal ? 9 : (size_t) juce::jlimit (0, 8, ampIndex);
    // Model 0 gives 0.638 * 367 + 342 = 576.1, so 576, and a bottom of 653.95, so 654. Each edge
    // is rounded by itself and the height, 78, is their difference.
    const int top = nint (bandTops[row] * 367.0 + 342.0);
    const int bottom = nint (bandBottoms[row] * 367.0 + 342.0);
    return { { 124, top, 932, bottom - top }, heavyMetal ? 9 : 7 };
}

// The first centre is 180 and the last 1000, with n - 1 equal gaps between them, so n must be at
// least 2. Nine knobs are 102.5 apart and halves round to the even number: 180, 282, 385, 488,
// 590.
int ampFaceKnobCentreX (int i, int n) { return nint (180.0 + i * 820.0 / (n - 1)); }

juce::Colour ampCaptionColour (const juce::Image& face)
{
    // One pixel stands for the whole caption band: mid-width, where the middle knob's caption
    // sits, and 82 percent down. An invalid picture takes the text colour.
    if (face.isValid() && face.getPixelAt (face.getWidth() / 2, face.getHeight() * 82 / 100).getPerceivedBrightness() > 0.45f)
        return juce::Colour (0xff142127);
    return Palette::text;
}

NameplateColours ampNameplateColours (int ampIndex, bool heavyMetal)
{
    // Heavy Metal is ruled out first in both tests, so it gets the last set of colours whichever
    // model is selected.
    if (! heavyMetal && ampIndex == 0)
        return { juce::Colour (0xff34433e), juce::Colour (0xff111b19), juce::Colour (0xffc7cfc2), true };
    if (! heavyMetal && (ampIndex == 1 || ampIndex == 5 || ampIndex == 7))
        return { juce::Colour (0xfff3e3b9), juce::Colour (0xffa58b59), juce::Colour (0xff131b17), false };
    return { juce::Colour (0xfff1f2eb), juce::Colour (0xff9da9a4), juce::Colour (0xff131b17), false };
}

//==============================================================================
int HarmosineEditor::ampFaceKnobs (bool heavyMetal, std::array<FaceKnob, 9>& out)
{
    // The order of the entries is the order on the face from left to right. Seven-knob amps leave
    // the last two entries empty, so a caller must stop at the returned count, which has to agree
    // with knobCount in ampKnobBand.
    auto knob = [this] (Knob k) { return &knobs[(size_t) k].slider; };
    if (heavyMetal)
        out = { { { knob (driveKnob), "Gain" }, { &tightKnob.slider, "Tight" }, { knob (bassKnob), "Bass" },
                  { knob (middleKnob), "Mid" }, { knob (trebleKnob), "Treble" }, { knob (masterKnob), "Master" },
                  { knob (presenceKnob), "Presence" }, { knob (resonanceKnob), "Depth" },
                  { &ampOutputKnob.slider, "Amp output" } } };
    else
        out = { { { knob (driveKnob), "Gain" }, { knob (bassKnob), "Bass" }, { knob (middleKnob), "Mid" },
                  { knob (trebleKnob), "Treble" }, { knob (presenceKnob), "Presence" },
                  { knob (resonanceKnob), "Resonance" }, { knob (masterKnob), "Master" }, {}, {} } };
    return heavyMetal ? 9 : 7;
}

void HarmosineEditor::paintAmpPage (juce::Graphics& g)
{
    // Mode and voice are read once here, so the title, face and knobs of one paint agree even if
    // the processor changes them meanwhile.
    const bool amp = processor.ampMode.load();
    const int voice = processor.ampVoice.load();
    const int model = juce::jlimit (0, 8, cachedAmpModel);
    const bool heavyMetal = isHeavyMetalVoice (amp, model, voice);
    const int face = ampFaceIndex (model, heavyMetal);
    const bool powered = ampToggle.button.getToggleState();

    if (! amp)
    {
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (11.0f, juce::Font::bold));
        g.drawFittedText ("SONG TONE", 40, 125, 600, 24, juce::Justification::centredLeft, 1);
    }
    g.setColour (Palette::text);
    g.setFont (editorFont (32.0f, juce::Font::bold));
    g.drawFittedText (heavyMetal ? juce::String ("Heavy Metal") : stripAmpNameSuffix (getAmpModelName (model)), 40, 150,
                      700, 46, juce::Justification::centredLeft, 1);

    auto picture = embeddedImage (ampFaceImageName (face));
    // Taken before the fallback picture is loaded, so a missing face gives the text colour
    // whatever the fallback looks like.
    const auto captionColour = ampCaptionColour (picture);
    if (! picture.isValid())
        picture = embeddedImage (heavyMetal ? "heavymetalv1_png" : "ampheadv1_png");

    // The backdrop, the face and its nameplate only change with the amp and its power switch:
    // they are composed once over the editor's background and kept.
    const int key = face * 2 + (powered ? 1 : 0);
    // Face 3 has key 7 when powered and 6 when off. Anything else drawn into ampPicture must
    // depend on these two values alone or join the key, or a stale picture stays on screen.
    if (key != ampPictureKey)
    {
        ampPicture = juce::Image (juce::Image::RGB, ampPictureArea.getWidth(), ampPictureArea.getHeight(), false);
        juce::Graphics pg (ampPicture);
        pg.fillAll (Palette::background);
        // Shifts the origin so that content coordinates work inside the picture: the point (24,
        // 334) lands on its top left pixel.
        pg.setOrigin (-ampPictureArea.getPosition());
        pg.setGradientFill (juce::ColourGradient::vertical (Palette::control.withAlpha (0.45f), 372.0f, Palette::background, 697.0f));
        pg.fillRoundedRectangle (24.0f, 334.0f, 1132.0f, 360.0f, 18.0f);
        pg.setColour (juce::Colours::black.withAlpha (0.35f));
        pg.fillEllipse (115.0f, 660.0f, 950.0f, 24.0f);
        pg.setOpacity (powered ? 1.0f : 0.5f);
        drawFittedImage (pg, picture, faceBox.toFloat());
        pg.setOpacity (1.0f);
        paintNameplate (pg, model, heavyMetal, powered);
        ampPictureKey = key;
    }
    g.drawImageAt (ampPicture, ampPictureArea.getX(), ampPictureArea.getY());

    std::array<FaceKnob, 9> faceKnobs;
    const int n = ampFaceKnobs (heavyMetal, faceKnobs);
    const auto band = ampKnobBand (model, heavyMetal).area;
    const juce::Colour voiceColours[] { Palette::accent, Palette::warm, Palette::reference, Palette::alert, Palette::alert };
    const auto knobColour = voiceColours[juce::jlimit (0, 4, voice)];
    for (int i = 0; i < n; ++i)
    {
        auto& slider = *faceKnobs[(size_t) i].slider;
        slider.setColour (juce::Slider::rotarySliderFillColourId, knobColour);
        const int x = ampFaceKnobCentreX (i, n);
        g.setColour (captionColour);
        g.setFont (editorFont (14.0f, juce::Font::bold));
        // The captions are 96 wide and the closest knobs 102 apart, so neighbours never overlap.
        g.drawText (faceKnobs[(size_t) i].caption, x - 48, band.getBottom() - 20, 96, 18, juce::Justification::centred, true);
        g.setColour (Palette::textMuted.withMultipliedAlpha (0.85f));
        g.setFont (editorFont (12.0f));
        // The values share one fixed line below every knob band; the lowest band, that of model 1,
        // ends at 660.
        g.drawText (slider.getTextFromValue (slider.getValue()), x - 48, 667, 96, 18, juce::Justification::centred, true);
    }
}

void HarmosineEditor::paintNameplate (juce::Graphics& g, int model, bool heavyMetal, bool powered)
{
    const auto& style = ampNameplateStyle (model, heavyMetal);
    const float height = heavyMetal ? 60.0f : model == 0 ? 64.0f : 58.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (editorFont (height, style.styleFlags, style.typeface, style.kerning), style.caption, 365.0f, 443.0f,
                          450.0f, 82.0f, juce::Justification::centred, 1, 0.7f);
    // The text becomes a path so that the shadow, the strokes and the gradient fill all follow the
    // same outline.
    juce::Path nameplatePath;
    glyphs.createPath (nameplatePath);
    const auto colours = ampNameplateColours (model, heavyMetal);
    // Drawn before the opacity scope begins, so the shadow keeps its strength when the amp is off.
    juce::DropShadow (juce::Colours::black.withAlpha (0.85f), 3, { 0, 3 }).drawForPath (g, nameplatePath);

    const editorLooks::ScopedOpacity opacity (g, powered ? 1.0f : 0.5f);
    g.setColour (colours.outline);
    // The stroke is centred on the outline and the fill comes last, covering its inner half; about
    // 0.75 of the 1.5 stays visible around the letters.
    g.strokePath (nameplatePath, juce::PathStrokeType (1.5f));
    if (colours.plain)
    {
        g.setColour (colours.bottom);
        g.strokePath (nameplatePath, juce::PathStrokeType (1.0f));
    }
    // The gradient spans the letters' real bounds, so the full run from top to bottom colour shows
    // at any font height.
    const auto bounds = nameplatePath.getBounds();
    g.setGradientFill (juce::ColourGradient (colours.top, bounds.getCentreX(), bounds.getY(), colours.bottom,
                                             bounds.getCentreX(), bounds.getBottom(), false));
    g.fillPath (nameplatePath);
}

void HarmosineEditor::paintStudioFaces (juce::Graphics& g)
{
    const bool amp = processor.ampMode.load();
    const int model = juce::jlimit (0, 8, cachedAmpModel);
    const bool included = fullRigAmp (model);

    drawFittedImage (g, hsAudio::cabinetPicture (model, (int) processor.getParameterValue ("cab")), { 40.0f, 241.0f, 66.0f, 55.0f });

    const auto line = [&g] (const juce::String& text, int x, int y, int w, int h, juce::Colour colour, bool bold)
    {
        g.setColour (colour);
        g.setFont (editorFont (14.0f, bold ? juce::Font::bold : juce::Font::plain));
        g.drawFittedText (text, x, y, w, h, juce::Justification::centredLeft, 1);
    };
    line ("CABINET", 126, 238, 410, 20, Palette::accent, true);
    // An amp with its own cabinet wins over the toggle, so the cabinet switch and box only matter
    // for the other models. The literals are wrapped because all branches must share the type of
    // getText.
    line (included                                   ? juce::String ("Included with amp")
          : cabinetToggle.button.getToggleState() ? cabBox.box.getText()
                                                     : juce::String ("Off"),
          126, 262, 410, 22, Palette::textMuted, false);
    line ("INPUT / TRANSPOSE", 550, 230, 245, 20, Palette::textMuted, true);
    // Amp mode is tested first; the guitar calibration only decides the text outside it.
    line (amp                           ? "INPUT ROUTING"
          : processor.matchValid.load() ? "YOUR GUITAR / CALIBRATED"
                                        : "START HERE: LEARN MY GUITAR",
          822, 230, 310, 20, Palette::accent, true);
}
