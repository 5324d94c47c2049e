/*
 * Builds the controls for two cabinet microphones and a pad on which both can be dragged. Both
 * classes work on the same parameter tree: attachments tie the toggles, boxes and knobs to it,
 * while the pad reads raw values when painting and writes through host gestures when dragged.
 * Neither class calls the other, so a drag reaches the knobs through the parameters. Index 0 is
 * microphone A and 1 is B throughout, and the tables below depend on that order.
 */
#include "editor/views/MicCabinetEditor.h"

#include "editor/AmpFace.h"
#include "editor/EditorImages.h"
#include "editor/looks/EditorFont.h"
#include "editor/looks/EditorLooks.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace hsAudio
{
namespace
{
const juce::Colour micColours[2] { juce::Colour (0xffedb394), juce::Colour (0xff9bd7c2) };
const char* const micLetters[2] { "A", "B" };

// Each entry is the ending of a parameter id as well as part of the tooltip, so it is not free
// text. The order has to match the slot's knob indices and the two tables that follow.
const char* const knobFields[MicCabinetEditor::Slot::knobCount] { "Position", "Distance", "Level", "Pan" };
const char* const knobCaptions[MicCabinetEditor::Slot::knobCount] { "POSITION", "DISTANCE", "MIC LEVEL", "PAN" };
// Double-click values of A and B, per knob.
const double knobResets[MicCabinetEditor::Slot::knobCount][2] { { 0.4, 0.7 }, { 0.5, 0.25 }, { 0.0, 0.0 }, { 0.0, 0.0 } };

// The position in this list is the value of the Type parameter, from 0 to 10. pictureOfType and
// the turned models in the pad's paint rely on the same order, so a new model means changing all
// three.
const juce::StringArray micModels { "Fifty Seven", "Fifty Seven angled", "Dynamic 409", "Four Twenty One",
                                    "Condenser 184", "Condenser 414", "Condenser 4006", "Condenser 67",
                                    "Ribbon 121", "Ribbon 121 sideways", "Ribbon 160" };

const char* const micPictureNames[] { "mic57v1_png", "mic409v1_png", "mic421v1_png", "mic184v1_png", "mic414v1_png",
                                      "mic4006v1_png", "mic67v1_png", "mic121v1_png", "mic160v1_png" };
// Both Fifty Seven models share a picture, as do both Ribbon 121 models.
constexpr int pictureOfType[] { 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8 };

int truncated (float v) { return (int) v; }
} // namespace

//==============================================================================
juce::String micPanText (double value)
{
    // Centre wherever the shown number would be 0: "0 L" would read back as centre.
    const int magnitude = juce::roundToInt (std::abs (value));
    if (magnitude == 0)
        return "C";
    // The sign is carried by the letter alone: -30 becomes "30 L".
    return juce::String (magnitude) + (value < 0.0 ? " L" : " R");
}

// A letter overrides a typed sign, so "30 L" and "-30 L" both give -30. "C" leaves no digits once
// the letters are removed and reads as 0.
double micPanFromText (const juce::String& text)
{
    const auto t = text.trim().toUpperCase();
    const double number = t.removeCharacters ("LRC ").getDoubleValue();
    if (t.containsChar ('L'))
        return -std::abs (number);
    if (t.containsChar ('R'))
        return std::abs (number);
    return number; // a plain signed number, or "C"
}

// -0.04 is shown as "0.0 dB", while -0.06 rounds to "-0.1 dB".
juce::String micLevelText (double value)
{
    // No "-0.0 dB" for a hair below zero.
    return juce::String (std::abs (value) < 0.05 ? 0.0 : value, 1) + " dB";
}

juce::Image cabinetPicture (int ampModel, int cabChoice)
{
    static const char* const faces[] { "cabgreenbackv2_png", "cabgreenbackv2_png", "cabvintage30v2_png",
                                       "cabmesav30v2_png", "cabevmv2_png" };
    // The range check keeps an unknown choice such as -1 or 5 from indexing the table. A full rig
    // amp, an unknown choice and a face that fails to load all end at the general cabinet picture.
    if (! fullRigAmp (ampModel) && cabChoice >= 0 && cabChoice < (int) std::size (faces))
        if (auto face = embeddedImage (faces[cabChoice]); face.isValid())
            return face;
    return embeddedImage ("cabinetv1_png");
}

//==============================================================================
void MicCabinetEditor::MicKnobLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                                      float startAngle, float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (5.0f);
    const auto centre = area.getCentre();
    // The extra 2 pixels leave room for the width of the arc's stroke. In a 60 by 60 area r is 23,
    // the body's radius 17, and the pointer runs from about 7 to 14.
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 2.0f;
    const float angle = startAngle + pos * (endAngle - startAngle);
    const editorLooks::ScopedOpacity opacity (g, slider.isEnabled() ? 1.0f : 0.28f);

    const juce::PathStrokeType arcStroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path track, value;
    track.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, endAngle, true);
    // The value arc grows from the start angle for every knob, including pan, whose centre is not
    // at that end.
    value.addCentredArc (centre.x, centre.y, r, r, 0.0f, startAngle, angle, true);
    g.setColour (juce::Colour (0xff435147));
    g.strokePath (track, arcStroke);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    g.strokePath (value, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Very small bounds would make the body's radius negative, so it stops at zero.
    const float body = juce::jmax (0.0f, r - 6.0f);
    const auto bodyBox = juce::Rectangle<float> (2.0f * body, 2.0f * body).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff33453a), centre.x, bodyBox.getY(), juce::Colour (0xff1b2820),
                                             centre.x, bodyBox.getBottom(), false));
    g.fillEllipse (bodyBox);
    g.setColour (juce::Colour (0xff66776b));
    g.drawEllipse (bodyBox, 1.0f);

    g.setColour (juce::Colour (0xffe4eee5));
    g.drawLine ({ editorLooks::pointOnCircle (centre, 0.42f * body, angle), editorLooks::pointOnCircle (centre, r - 9.0f, angle) },
                2.0f);
}

//==============================================================================
MicCabinetEditor::Slot::~Slot() { speakerBox.removeComponentListener (this); }

// Connects one slot to the parameters of one microphone. Boxes are filled before their attachments
// are made, because an attachment selects the current value at once and needs the item to exist.
void MicCabinetEditor::Slot::initialise (juce::AudioProcessorValueTreeState& parameters, int index)
{
    using APVTS = juce::AudioProcessorValueTreeState;
    // With an empty field the id function gives the common prefix. The names joined to it here
    // must equal the ids that the pad asks for with a field.
    const juce::String prefix = micParameterId (index, {});
    colour = micColours[index];

    onToggle.setButtonText ("Mic " + juce::String (micLetters[index]));
    onToggle.setColour (juce::ToggleButton::textColourId, colour);
    onAttachment = std::make_unique<APVTS::ButtonAttachment> (parameters, prefix + "On", onToggle);
    phaseToggle.setButtonText ("Phase");
    phaseToggle.setTooltip ("Invert this microphone's polarity before mixing it with the other microphone.");
    phaseAttachment = std::make_unique<APVTS::ButtonAttachment> (parameters, prefix + "Phase", phaseToggle);

    typeBox.setTitle (prefix + " model");
    // Item ids start at 1 because a combo box uses 0 for no selection.
    typeBox.addItemList (micModels, 1);
    typeAttachment = std::make_unique<APVTS::ComboBoxAttachment> (parameters, prefix + "Type", typeBox);
    speakerBox.setTitle (prefix + " speaker");
    speakerBox.addItemList ({ "Speaker A", "Speaker B" }, 1);
    speakerAttachment = std::make_unique<APVTS::ComboBoxAttachment> (parameters, prefix + "Speaker", speakerBox);
    // The knob layout depends on whether this box is visible, so it has to follow changes to the
    // box. The destructor removes the listener again.
    speakerBox.addComponentListener (this);

    for (int k = 0; k < knobCount; ++k)
    {
        auto& knob = knobs[(size_t) k];
        const juce::String field (knobFields[k]);
        knob.setTitle (prefix + field);
        knob.setLookAndFeel (&look);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // The sweep covers 270 degrees, from 225 to 495. Halfway is 360 degrees, so a knob at half
        // its travel points straight up.
        knob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 88, 19);
        knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffe0e9e1));
        knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        knob.setTooltip (field + " / drag vertically or type a value. Double-click to reset.");
        // The attachment installs the parameter's own texts and default; ours replace them.
        knobAttachments[(size_t) k] = std::make_unique<APVTS::SliderAttachment> (parameters, prefix + field, knob);
        // Must come after the attachment, which would otherwise put the parameter's default back.
        // The second index picks the microphone: position resets to 0.4 on A and 0.7 on B.
        knob.setDoubleClickReturnValue (true, knobResets[k][index]);
        if (k == level)
        {
            knob.setNumDecimalPlacesToDisplay (1);
            knob.textFromValueFunction = micLevelText;
            // The number is read from the front of the text, so a typed "-3.5 dB" gives -3.5.
            knob.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue(); };
        }
        else if (k == pan)
        {
            knob.setNumDecimalPlacesToDisplay (1);
            knob.textFromValueFunction = micPanText;
            knob.valueFromTextFunction = micPanFromText;
        }
        else
        {
            knob.setNumDecimalPlacesToDisplay (3);
            knob.textFromValueFunction = [] (double v) { return juce::String (v, 3); };
            knob.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue(); };
        }
        // The text box still shows what the attachment's own function produced, so it is written
        // again with the new one.
        knob.updateText();
    }

    for (juce::Component* c : std::initializer_list<juce::Component*> { &onToggle, &phaseToggle, &typeBox, &speakerBox })
        addAndMakeVisible (*c);
    for (auto& knob : knobs)
        addAndMakeVisible (knob);
}

void MicCabinetEditor::Slot::resized()
{
    const int w = getWidth(), h = getHeight();
    onToggle.setBounds (10, 7, 110, 26);
    phaseToggle.setBounds (w - 94, 7, 86, 26);
    typeBox.setBounds (12, 40, w - 24, 28);
    speakerBox.setBounds (12, 74, w - 24, 24);
    // Without the speaker box the knobs move up into its place and gain 28 pixels of height in
    // total.
    const int y0 = speakerBox.isVisible() ? 102 : 74;
    const int c = (w - 24) / 2, r = (h - y0 - 6) / 2;
    // Lays the knobs out two by two. With a slot of 252 by 400 and no speaker box, each cell is
    // 114 by 160 and the fourth knob starts at (126, 234). The 18 pixels taken from each height
    // hold the caption that paint draws under the knob.
    for (int k = 0; k < knobCount; ++k)
        knobs[(size_t) k].setBounds (12 + (k % 2) * c, y0 + (k / 2) * r, c, r - 18);
}

void MicCabinetEditor::Slot::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff202e25));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.setColour (colour.withAlpha (0.35f));
    g.fillRoundedRectangle (14.0f, 0.0f, (float) getWidth() - 28.0f, 2.0f, 1.0f);
    g.setColour (juce::Colour (0xffacbcb0));
    g.setFont (editorFont (10.0f, juce::Font::bold));
    for (int k = 0; k < knobCount; ++k)
    {
        // Captions follow the knobs' actual bounds, so they move along with any change of layout.
        const auto b = knobs[(size_t) k].getBounds();
        g.drawText (knobCaptions[k], b.getX(), b.getBottom() + 1, b.getWidth(), 16, juce::Justification::centred);
    }
}

//==============================================================================
MicCabinetEditor::MicCabinetEditor (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    using APVTS = juce::AudioProcessorValueTreeState;
    setTitle ("Cabinet microphone studio");
    studioAttachment = std::make_unique<APVTS::ButtonAttachment> (parameters, "cabMicMode", studioToggle);

    sourceBox.setTitle ("Microphone response source");
    sourceBox.addItemList ({ "Vevudurur original mic voicings", "Private reference grids" }, 1);
    // This system carries no reference grid set.
    sourceBox.setItemEnabled (2, false);
    sourceAttachment = std::make_unique<APVTS::ComboBoxAttachment> (parameters, "cabMicSource", sourceBox);

    referenceBox.setTitle ("Private reference cabinet");
    // Counting the items gives ids 1 to 6 in list order, which the attachment maps to the
    // parameter's choices. Reordering the entries would change what a stored choice means.
    for (const char* entry : { "Ansel Brook clean / reference", "Ansel Brook crunch / reference",
                               "Ansel Brook lead / reference", "Corrin Vale smooth / reference",
                               "Corrin Vale headroom / reference", "Corrin Vale signature / reference" })
        referenceBox.addItem (entry, referenceBox.getNumItems() + 1);
    referenceAttachment = std::make_unique<APVTS::ComboBoxAttachment> (parameters, "cabMicBank", referenceBox);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &studioToggle, &sourceBox, &referenceBox })
        addAndMakeVisible (*c);
    for (int i = 0; i < 2; ++i)
    {
        slots[(size_t) i].initialise (parameters, i);
        addAndMakeVisible (slots[(size_t) i]);
    }
}

MicCabinetEditor::~MicCabinetEditor()
{
    // The knobs release the slot's look here, before the members are destroyed, so the order in
    // which look and knobs go does not matter.
    for (auto& slot : slots)
        for (auto& knob : slot.knobs)
            knob.setLookAndFeel (nullptr);
}

void MicCabinetEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    studioToggle.setBounds (4, 4, 230, 28);
    sourceBox.setBounds (246, 4, 390, 28);
    referenceBox.setBounds (654, 4, w - 658, 28);
    // The slots are fixed at 252 pixels and stand at the two edges; the middle is left free. At a
    // width of 1000 it is 496 wide.
    slots[0].setBounds (0, 50, 252, h - 50);
    slots[1].setBounds (w - 252, 50, 252, h - 50);
}

void MicCabinetEditor::refreshEnablement (bool enabled)
{
    // Returns the plain value, not the normalised one, so a switch is 0 or 1 and a choice is its
    // index. An unknown id gives a null pointer, so each id used here must exist in the tree.
    const auto raw = [this] (const char* id) { return parameters.getRawParameterValue (id)->load(); };
    studioToggle.setEnabled (enabled);
    // The studio toggle stays usable when the studio is off, or it could not be switched on again.
    // Everything below needs both the caller's permission and the toggle.
    const bool studioOn = enabled && raw ("cabMicMode") > 0.5f;
    const bool voicings = raw ("cabMicSource") <= 0.5f;

    sourceBox.setEnabled (studioOn);
    // Source and reference boxes are hidden in every state, yet the source parameter is still read
    // above and decides whether the slots can be used.
    sourceBox.setVisible (false);
    referenceBox.setEnabled (false);
    referenceBox.setVisible (false);
    for (auto& slot : slots)
    {
        slot.setEnabled (studioOn && voicings);
        for (int id = 1; id <= micModels.size(); ++id)
            slot.typeBox.setItemEnabled (id, voicings);
        // Hiding this box is what makes a slot's layout choose the higher knob position.
        slot.speakerBox.setVisible (false);
        slot.speakerBox.setEnabled (false);
    }
    repaint();
}

//==============================================================================
MicPositionPad::MicPositionPad (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    setTitle ("Microphone position and distance pad");
    setTooltip ("Drag A or B. Horizontal: normalized center-to-edge position. Vertical: close-to-far distance; not "
                "calibrated centimeters.");
}

MicPositionPad::~MicPositionPad() { endDrag(); }

juce::RangedAudioParameter& MicPositionPad::micParameter (int mic, const char* field) const
{
    // The pointer is used unchecked, so the field must name a parameter of the tree.
    return *parameters.getParameter (micParameterId (mic, field));
}

float MicPositionPad::micValue (int mic, const char* field) const
{
    return parameters.getRawParameterValue (micParameterId (mic, field))->load();
}

// Where a microphone is drawn and grabbed in front of the cabinet. The lowest 91 pixels belong to
// the caption and strip. In a pad of 600 by 491 the stage is 400 high, so both values at 0.5 put A
// at (276, 254) and B at (324, 254). The 24 pixel shifts keep the two pictures side by side when
// their values are equal.
juce::Point<float> MicPositionPad::stagePoint (int mic) const
{
    const float w = (float) getWidth(), stage = (float) juce::jmax (getHeight() - 91, 1);
    return { (0.36f + 0.28f * micValue (mic, "Position")) * w + (mic == 0 ? -24.0f : 24.0f),
             (0.54f + 0.19f * micValue (mic, "Distance")) * stage };
}

// The strip maps the full range of both values with no shift, so equal settings put both markers
// on one spot. With the same pad, 0.5 and 0.5 give (300, 443).
juce::Point<float> MicPositionPad::stripPoint (int mic) const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    return { 26.0f + (w - 52.0f) * micValue (mic, "Position"), h - 68.0f + 40.0f * micValue (mic, "Distance") };
}

void MicPositionPad::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float fw = (float) w, fh = (float) h;
    const float stage = (float) juce::jmax (h - 91, 1);
    const bool enabled = isEnabled();

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillEllipse (0.22f * fw, stage - 9.0f, 0.56f * fw, 14.0f);

    g.setOpacity (enabled ? 1.0f : 0.4f);
    drawFittedImage (g, cabinetImage, { 12.0f, 0.0f, fw - 24.0f, stage });

    // A disabled pad dims both microphones, whatever their switches say.
    const auto micOn = [this, enabled] (int mic) { return enabled && micValue (mic, "On") > 0.5f; };
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality); // the turned pictures
    for (int mic = 0; mic < 2; ++mic)
    {
        const float alpha = micOn (mic) ? 1.0f : 0.3f;
        const auto [hx, hy] = stagePoint (mic);

        const juce::Line<float> stand (hx + 2.0f, hy + 38.0f, hx + 27.0f, hy + 57.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f * alpha));
        g.drawLine (stand, 5.0f);
        g.setColour (juce::Colour (0xff65716a).withMultipliedAlpha (alpha));
        g.drawLine (stand, 2.0f);

        // The clamp keeps the index inside the 11 entries of pictureOfType.
        const int type = juce::jlimit (0, 10, juce::roundToInt (micValue (mic, "Type")));
        // Models 1 and 9 reuse the picture of the model before them and differ only by this turn:
        // about 20 degrees, and a quarter turn.
        const float turn = type == 1 ? -0.35f : type == 9 ? juce::MathConstants<float>::halfPi : 0.0f;
        g.setOpacity (alpha);
        // The turning point is the centre of the 48 by 76 box: its top is 18 above hy and half its
        // height is 38, which gives hy + 20.
        drawFittedImage (g, embeddedImage (micPictureNames[pictureOfType[type]]), { hx - 24.0f, hy - 18.0f, 48.0f, 76.0f },
                         juce::AffineTransform::rotation (turn, hx, hy + 20.0f));

        const juce::Rectangle<int> badge (truncated (hx + 14.0f), truncated (hy + 23.0f), 18, 18);
        g.setColour (micColours[mic].withMultipliedAlpha (alpha));
        g.fillEllipse (badge.toFloat());
        g.setColour (juce::Colour (0xff142019).withMultipliedAlpha (alpha));
        g.setFont (editorFont (10.0f, juce::Font::bold));
        g.drawText (micLetters[mic], badge, juce::Justification::centred);
    }
    g.setOpacity (1.0f);

    g.setColour (juce::Colour (0xffa5b5a9));
    g.setFont (editorFont (10.0f));
    g.drawText ("MIC PLACEMENT  /  DRAG A OR B", 26, (int) stage + 2, w - 52, 16, juce::Justification::centred);

    g.setColour (juce::Colour (0xff26352c));
    g.fillRoundedRectangle (17.0f, fh - 73.0f, fw - 34.0f, 50.0f, 6.0f);
    g.setColour (juce::Colour (0xff435248).withAlpha (0.65f));
    for (int k = 0; k <= 5; ++k)
    {
        // Multiplying before dividing makes the last line land exactly on w - 26. For a width of
        // 600 the lines are at 26, 135, 245, 354, 464 and 574.
        const int x = 26 + k * (w - 52) / 5;
        g.drawVerticalLine (x, fh - 68.0f, fh - 28.0f);
    }
    for (const float y : { fh - 68.0f, fh - 48.0f, fh - 28.0f })
        g.drawHorizontalLine ((int) y, 26.0f, fw - 26.0f);

    g.setColour (juce::Colour (0xff9cafa2));
    g.setFont (editorFont (9.0f));
    g.drawText ("CENTER / CLOSE", 26, h - 19, 120, 16, juce::Justification::centredLeft);
    g.drawText ("EDGE / FAR", w - 146, h - 19, 120, 16, juce::Justification::centredRight);

    for (int mic = 0; mic < 2; ++mic)
    {
        const auto marker = juce::Rectangle<float> (18.0f, 18.0f).withCentre (stripPoint (mic));
        g.setColour (micColours[mic].withAlpha (micOn (mic) ? 1.0f : 0.4f));
        g.fillEllipse (marker);
        g.setColour (juce::Colours::black);
        g.drawText (micLetters[mic], marker, juce::Justification::centred);
    }
}

void MicPositionPad::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // Closes a drag that is still open, so each begun gesture gets one matching end.
    endDrag();
    const auto press = e.position;
    const int w = getWidth(), h = getHeight();
    // The area that takes presses is a little larger than the drawn strip, so a marker at its
    // border can still be caught.
    stripDrag = press.x >= 14.0f && press.x < (float) (w - 14) && press.y >= (float) (h - 80) && press.y < (float) (h - 16);

    const auto pointOf = [this] (int mic) { return stripDrag ? stripPoint (mic) : stagePoint (mic); };
    const float toA = press.getDistanceFrom (pointOf (0)), toB = press.getDistanceFrom (pointOf (1));
    const int nearest = toB < toA ? 1 : 0;
    // On the stage a press must be within 46 pixels of a microphone. On the strip any press takes
    // the nearer one, and a tie goes to A.
    if (! stripDrag && juce::jmin (toA, toB) > 46.0f)
        return;

    dragged = nearest;
    pressX = press.x;
    pressY = press.y;
    // A stage drag is measured from these values, so the microphone does not jump to the pointer
    // when it is grabbed off centre.
    startPosition = micValue (nearest, "Position");
    startDistance = micValue (nearest, "Distance");
    // Both gestures open together because one drag can change both values; endDrag closes them as
    // a pair.
    micParameter (nearest, "Position").beginChangeGesture();
    micParameter (nearest, "Distance").beginChangeGesture();
    // On the strip the press itself sets the value, so the marker moves to the pointer before any
    // movement.
    if (stripDrag)
        mouseDrag (e);
}

void MicPositionPad::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged < 0)
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    float position, distance;
    if (stripDrag)
    {
        // The reverse of stripPoint: in a pad 600 wide, x = 300 gives 274 / 548 = 0.5.
        position = (e.position.x - 26.0f) / juce::jmax (w - 52.0f, 1.0f);
        distance = (e.position.y - (h - 68.0f)) / 40.0f;
    }
    else
    {
        // Uses the same scale as stagePoint, so the picture keeps pace with the pointer. At a
        // width of 600 the whole position range is 168 pixels, and moving 84 to the right adds
        // 0.5.
        position = startPosition + (e.position.x - pressX) / (0.28f * w);
        distance = startDistance + (e.position.y - pressY) / (0.19f * juce::jmax (h - 91.0f, 1.0f));
    }
    for (auto [field, value] : { std::pair<const char*, float> { "Position", position }, { "Distance", distance } })
    {
        auto& parameter = micParameter (dragged, field);
        // The host expects a normalised value, so the limited one is converted first. Dragging
        // past an edge holds the value at 0 or 1 until the pointer comes back.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (juce::jlimit (0.0f, 1.0f, value)));
    }
    repaint();
}

void MicPositionPad::mouseUp (const juce::MouseEvent&) { endDrag(); }

// A pad disabled, hidden or destroyed mid-drag ends its gestures there.
void MicPositionPad::enablementChanged()
{
    if (! isEnabled())
        endDrag();
}

void MicPositionPad::visibilityChanged()
{
    if (! isVisible())
        endDrag();
}

// Can be called at any time: with no drag open it does nothing, and resetting the index stops a
// second call from ending the gestures twice.
void MicPositionPad::endDrag()
{
    if (dragged < 0)
        return;
    micParameter (dragged, "Position").endChangeGesture();
    micParameter (dragged, "Distance").endChangeGesture();
    dragged = -1;
}

void MicPositionPad::setCabinetImage (const juce::Image& image)
{
    // Images are equal when they share the same pixel data, so the test is cheap, and passing the
    // same picture again causes no repaint.
    if (image == cabinetImage)
        return;
    cabinetImage = image;
    repaint();
}
} // namespace hsAudio
