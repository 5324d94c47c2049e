/*
 * Creates the pedal slots' controls, ties their knobs to the parameters of the chosen pedal type,
 * and lays out, shows, enables and paints them. buildPedalBoard comes first; configurePedal then
 * records each slot's boundType and boundKnobs, which the layout, visibility and painting methods
 * rely on, so it has to run before them after a type change. Controls are placed in the canvas's
 * own coordinates while painting uses the content's, offset by (24, 334), so positions in the two
 * must be changed together.
 */
#include "editor/HarmosineEditor.h"

#include "editor/EditorImages.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"
#include "processor/ParameterLayout.h"

#include <cmath>
#include <vector>

// The pedal board's controls: built once, bound per pedal type, placed on the scrolling
// canvas slot by slot (286 pixels apart).

namespace
{
struct PedalKnob
{
    // The field is the last part of the slot's parameter id and the caption is what the player
    // reads. They can differ: type 7 shows its "Tone" parameter as "Oct down". The time flag
    // selects milliseconds instead of a 0 to 10 reading.
    const char* field;
    const char* caption;
    bool time;
};

// The knobs each pedal type binds, in order (type 0, an empty slot, binds none).
const std::array<std::vector<PedalKnob>, 8> pedalKnobs {
    std::vector<PedalKnob> {},
    { { "Level", "Output", false }, { "Drive", "Distortion", false } },
    { { "Drive", "Boost", false }, { "Tight", "Tight", false } },
    { { "Position", "Position", false } },
    { { "Drive", "Drive", false }, { "Tone", "Tone", false }, { "Level", "Level", false } },
    { { "Drive", "Drive", false }, { "Tone", "Tone", false }, { "Level", "Level", false } },
    { { "Compression", "Compression", false }, { "Attack", "Attack", true }, { "Level", "Level", false } },
    { { "Drive", "Oct up", false }, { "Tone", "Oct down", false }, { "Level", "Dry", false } },
};

// Where the knobs and the footswitch sit on each pedal picture (types 1..7), as fractions
// of the picture: knob x positions, the knob row's y and the footswitch's y.
struct PedalPlaces
{
    // Only the first boundKnobs entries are read, so a type with one or two knobs fills the rest
    // with unused values.
    float knobX[3];
    float knobY, switchY;
};

const PedalPlaces pedalPlaces[7] {
    { { 0.293f, 0.71f, 0.5f }, 0.208f, 0.808f },   { { 0.293f, 0.706f, 0.5f }, 0.183f, 0.808f },
    { { 0.5f, 0.5f, 0.5f }, 0.234f, 0.808f },      { { 0.225f, 0.5f, 0.776f }, 0.236f, 0.797f },
    { { 0.225f, 0.5f, 0.776f }, 0.208f, 0.77f },   { { 0.218f, 0.5f, 0.786f }, 0.213f, 0.791f },
    { { 0.225f, 0.5f, 0.776f }, 0.261f, 0.793f },
};

const char* const pedalFaces[7] { "pedalgoldv3_png", "pedalboostv3_png", "pedalwahv3_png", "pedalgreen9v3_png",
                                  "pedalsun1v3_png", "pedalcompressorv3_png", "pedaloctavev3_png" };

// The status lamp's height on each pedal picture (types 1..7), as a fraction of the picture.
constexpr float lampHeights[7] { 0.679f, 0.687f, 0.688f, 0.675f, 0.66f, 0.67f, 0.671f };

// In the default rounding mode halves go to the even number, so 120.5 gives 120 and 121.5 gives
// 122.
int nint (double x) { return (int) std::nearbyint (x); }

// Width of a pedal picture shown 242 pixels high.
int faceWidth (int type)
{
    // The clamp gives an empty slot the first picture's width instead of an index of -1.
    const auto face = embeddedImage (pedalFaces[juce::jlimit (1, 7, type) - 1]);
    // A picture that could not be loaded has no width or height; the lower limit of 1 then gives a
    // width of 0 and not a division by zero. A picture of 500 by 1000 is shown 121 wide.
    return nint (242.0 * face.getWidth() / juce::jmax (face.getHeight(), 1));
}
} // namespace

void HarmosineEditor::buildPedalBoard()
{
    pedalCanvas.owner = this;
    for (int p = 0; p < pedalPositions; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        const juce::String number (p + 1);
        slot.type.box.addItemList (pedalTypeNames(), 1);
        slot.type.box.setTitle ("Pedal slot " + number);
        // The items are added before the box is bound, so the parameter's current type has an
        // entry to select.
        bind (slot.type, pedalSlotParameterId (p, "Type"));
        for (auto& knob : slot.knobs)
        {
            knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            knob.slider.setLookAndFeel (&pedalKnobLook);
            // The knob has no text box, so its value appears in a popup while dragging and, for up
            // to 2000 ms, while hovering.
            knob.slider.setPopupDisplayEnabled (true, true, nullptr, 2000);
            // Added hidden, like the slot's other controls; showPedalBoard decides what appears.
            pedalCanvas.addChildComponent (knob.slider);
        }
        slot.footswitch.setLookAndFeel (&invisibleSwitchLook);
        slot.footswitch.setTitle (p == 0 ? juce::String ("Pedal footswitch") : "Pedal slot " + number + " footswitch");
        slot.footswitch.setTooltip (p == 0 ? "Click to bypass or enable this pedal" : "Enable or bypass this pedal");
        slot.footswitch.onClick = [this, p]
        {
            auto* on = parameter (pedalSlotParameterId (p, "On"));
            on->beginChangeGesture();
            // Works on the normalised value and flips about 0.5, the same threshold that
            // refreshPedalSlots and paintPedalBoard use.
            on->setValueNotifyingHost (on->getValue() > 0.5f ? 0.0f : 1.0f);
            on->endChangeGesture();
            // Updates the bypass mark on the knobs at once, before the repaint.
            refreshPedalSlots();
            repaint();
        };
        // A new type brings other knobs, so the current section is set up again. The first slot's
        // box is left out here, as it is in enablePedalBoard.
        if (p > 0)
            slot.type.box.onChange = [this] { setSection (section); };
        pedalCanvas.addChildComponent (slot.type.box);
        pedalCanvas.addChildComponent (slot.footswitch);

        auto& move = moveButtons[(size_t) p];
        move.earlier.setTitle ("Move pedal " + number + " earlier");
        move.later.setTitle ("Move pedal " + number + " later");
        for (auto* b : { &move.earlier, &move.later })
        {
            b->setLookAndFeel (&cardButtonLook);
            pedalCanvas.addChildComponent (*b);
        }
    }
}

void HarmosineEditor::configurePedal()
{
    // Runs for every slot before the type check, because a bypass can change while the type stays
    // the same.
    refreshPedalSlots();
    for (int p = 0; p < pedalPositions; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        const int type = (int) processor.getParameterValue (pedalSlotParameterId (p, "Type"));
        // An unchanged slot keeps its bindings, so setting up the section again does not interrupt
        // a drag on its knobs.
        if (type == slot.boundType)
            continue;
        slot.boundType = type;
        slot.boundKnobs = 0;
        for (auto& knob : slot.knobs)
        {
            // A knob re-bound in the middle of a drag ends that drag on its old parameter first.
            knob.slider.endOpenGesture();
            // All of the slot's knobs are released, not just those about to be bound. Otherwise a
            // change from three knobs to one would leave two hidden knobs tied to the old type's
            // parameters.
            knob.attachment.reset();
        }
        // An unknown type leaves the slot without knobs but is still stored in boundType, which is
        // why the picture and table lookups clamp it to 1..7.
        if (type < 0 || type > 7)
            continue;
        for (const auto& spec : pedalKnobs[(size_t) type])
        {
            auto& knob = slot.knobs[(size_t) slot.boundKnobs++];
            // The label's text is not only a caption here: paintPedalBoard reads it back to draw
            // the name under the pedal.
            knob.label.setText (spec.caption, juce::dontSendNotification);
            knob.slider.setTitle (p == 0 ? juce::String ("Pedal ") + spec.caption
                                         : "Pedal slot " + juce::String (p + 1) + " " + spec.caption);
            knob.slider.setTooltip (juce::String (spec.caption) + ": drag to adjust; double-click to reset.");
            bind (knob, pedalSlotParameterId (p, spec.field));
            // A JUCE slider attachment installs its own double-click value and text functions, so
            // these settings must come after bind to take effect.
            knob.slider.setDoubleClickReturnValue (true, spec.time ? 10.0 : 0.5);
            if (spec.time)
            {
                knob.slider.textFromValueFunction = [] (double v) { return juce::String (v, 1) + " ms"; };
                knob.slider.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue(); };
            }
            else
            {
                // The stored 0 to 1 is shown as 0 to 10: 0.5 reads "5.0", and a typed 7.5 becomes
                // 0.75. The two functions must remain each other's inverse.
                knob.slider.textFromValueFunction = [] (double v) { return juce::String (v * 10.0, 1); };
                knob.slider.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue() / 10.0; };
            }
        }
    }
}

void HarmosineEditor::refreshPedalSlots()
{
    for (int p = 0; p < pedalPositions; ++p)
    {
        const bool bypassed = processor.getParameterValue (pedalSlotParameterId (p, "On")) <= 0.5f;
        // Comparing first limits the repaints to knobs whose state has changed. A property not set
        // yet reads as false, that is, not bypassed.
        for (auto& knob : pedalSlots[(size_t) p].knobs)
            if ((bool) knob.slider.getProperties()["pedalBypassed"] != bypassed)
            {
                knob.slider.getProperties().set ("pedalBypassed", bypassed);
                knob.slider.repaint();
            }
    }
}

juce::Rectangle<int> HarmosineEditor::pedalFaceBounds (int position) const
{
    const int w = faceWidth (pedalSlots[(size_t) position].boundType);
    // In content coordinates: 166 is the canvas offset 24 plus the slot's centre 142, and 390 is
    // 334 plus 56. layoutPedalBoard uses 142 and 56 directly, which keeps the knobs on the
    // picture.
    return { 166 + 286 * position - w / 2, 390, w, 242 };
}

void HarmosineEditor::layoutPedalBoard()
{
    for (int p = 0; p < pedalPositions; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        const int x0 = 286 * p;
        slot.type.box.setBounds (x0 + 10, 14, 254, 30);
        // An empty slot is laid out as type 1, so the table index is valid; its footswitch gets a
        // place but stays hidden.
        const int type = juce::jlimit (1, 7, slot.boundType);
        const auto& places = pedalPlaces[type - 1];
        const int fw = faceWidth (type);
        const int faceLeft = x0 + 142 - fw / 2;
        const int m = slot.boundKnobs;
        // The more knobs share a pedal, the smaller each one is.
        const int k = m == 3 ? 38 : m == 2 ? 44 : 48;
        for (int j = 0; j < m; ++j)
        {
            const int cx = faceLeft + nint (fw * places.knobX[j]);
            // For type 4 this is 56 + nint (57.1) = 113, and a knob of 38 pixels then starts at
            // 94.
            const int cy = 56 + nint (242.0 * places.knobY);
            slot.knobs[(size_t) j].slider.setBounds (cx - k / 2, cy - k / 2, k, k);
        }
        // Subtracting 25, half the button's size, centres it on the switch in the picture.
        slot.footswitch.setBounds (x0 + 142 - 25, 56 + nint (242.0 * places.switchY) - 25, 50, 50);
        moveButtons[(size_t) p].earlier.setBounds (x0 + 12, 341, 32, 26);
        moveButtons[(size_t) p].later.setBounds (x0 + 230, 341, 32, 26);
    }
}

void HarmosineEditor::showPedalBoard (bool shown)
{
    for (int p = 0; p < pedalPositions; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        // Passing false hides the whole board; otherwise slots past the visible count stay hidden
        // even though their controls exist and remain bound.
        const bool slotShown = shown && p < visiblePedalSlots;
        slot.type.box.setVisible (slotShown);
        slot.footswitch.setVisible (slotShown && slot.boundType > 0);
        for (int j = 0; j < 3; ++j)
            slot.knobs[(size_t) j].slider.setVisible (slotShown && j < slot.boundKnobs);
        moveButtons[(size_t) p].earlier.setVisible (slotShown);
        moveButtons[(size_t) p].later.setVisible (slotShown);
    }
}

void HarmosineEditor::enablePedalBoard (bool busy)
{
    for (int p = 0; p < pedalPositions; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        if (p > 0)
            slot.type.box.setEnabled (! busy);
        for (auto& knob : slot.knobs)
            knob.slider.setEnabled (! busy);
        slot.footswitch.setEnabled (! busy && slot.boundType > 0);
        // The first slot cannot move earlier, nor the last visible one later, so the arrows match
        // the swaps that make sense on the visible board.
        moveButtons[(size_t) p].earlier.setEnabled (! busy && p != 0);
        moveButtons[(size_t) p].later.setEnabled (! busy && p < visiblePedalSlots - 1);
    }
}

namespace
{
// The status lamp drawn over a pedal picture, lit or dark.
void paintLamp (juce::Graphics& g, juce::Rectangle<int> face, float height, bool on)
{
    const float cx = (float) (face.getX() + face.getWidth() / 2);
    const float cy = (float) face.getY() + (float) face.getHeight() * height;
    // All the lamp's parts are sized from this radius, so it scales with the picture: a face 150
    // wide gives 5.1 pixels.
    const float r = 0.034f * (float) face.getWidth();
    const auto circle = [cx, cy] (float radius) { return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre ({ cx, cy }); };
    // A lamp that is off is drawn at half opacity: a new gradient fill forgets the opacity, so it is set after each.
    const float opacity = on ? 1.0f : 0.5f;

    // The glow goes down first, so that the lamp's body covers its centre. Its outermost colour
    // has zero alpha, which lets it fade out without an edge.
    if (on)
    {
        juce::ColourGradient glow (juce::Colour (0xffffa52b).withAlpha (0.48f), cx, cy, juce::Colour (0x00ff7a08), cx + 4.5f * r, cy, true);
        glow.addColour (0.23, juce::Colour (0xffffae35).withAlpha (0.32f));
        glow.addColour (0.5, juce::Colour (0xffff8b15).withAlpha (0.12f));
        glow.addColour (0.78, juce::Colour (0xffff7a08).withAlpha (0.025f));
        g.setGradientFill (glow);
        g.fillEllipse (circle (4.5f * r));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb99054), cx - r, cy - r, juce::Colour (0xff3b2920), cx + r, cy + r, false));
    g.setOpacity (opacity);
    g.fillEllipse (circle (1.08f * r));

    // The lens gradient is centred up and to the left of the lamp, on the same side as the
    // highlights drawn last.
    const float lx = cx - 0.22f * r, ly = cy - 0.27f * r;
    if (on)
    {
        juce::ColourGradient lens (juce::Colour (0xffffffe3), lx, ly, juce::Colour (0xffdc6510), cx + r, cy + r, true);
        lens.addColour (0.35, juce::Colour (0xffffe69a));
        lens.addColour (0.7, juce::Colour (0xffffb436));
        g.setGradientFill (lens);
    }
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff30362c), lx, ly, juce::Colour (0xff0a100d), cx + r, cy + r, true));
    g.setOpacity (opacity);
    g.fillEllipse (circle (0.88f * r));

    if (on)
    {
        g.setColour (juce::Colour (0xffffffed).withAlpha (0.95f));
        g.fillEllipse (cx - 0.3f * r, cy - 0.33f * r, 0.55f * r, 0.55f * r);
    }
    // setColour replaces the opacity set before, so it is multiplied in here: a dark lamp's
    // reflection has an alpha of 0.16 * 0.5 = 0.08.
    g.setColour (juce::Colours::white.withAlpha ((on ? 0.85f : 0.16f) * opacity));
    g.fillEllipse (cx - 0.5f * r, cy - 0.65f * r, 0.6f * r, 0.28f * r);
}
} // namespace

void HarmosineEditor::PedalCanvas::paint (juce::Graphics& g)
{
    // There is no owner until buildPedalBoard has run, and until then nothing is painted.
    if (owner == nullptr)
        return;
    // The board is drawn in content coordinates; the canvas sits at (24, 334) in them.
    g.setOrigin (-24, -334);
    owner->paintPedalBoard (g);
}

void HarmosineEditor::paintPedalBoard (juce::Graphics& g)
{
    for (int p = 0; p < visiblePedalSlots; ++p)
    {
        auto& slot = pedalSlots[(size_t) p];
        const int x0 = 24 + 286 * p, t = slot.boundType;
        const bool on = processor.getParameterValue (pedalSlotParameterId (p, "On")) > 0.5f;
        g.setColour (Palette::surface);
        g.fillRoundedRectangle ((float) x0, 334.0f, 274.0f, 374.0f, 12.0f);

        juce::String state ("Empty");
        if (t <= 0)
        {
            g.setColour (Palette::textMuted);
            g.setFont (editorFont (18.0f));
            g.drawFittedText ("EMPTY SLOT", x0 + 54, 470, 190, 30, juce::Justification::centredLeft, 1);
            g.setFont (editorFont (12.0f));
            g.drawFittedText ("Choose a pedal above", x0 + 38, 504, 220, 22, juce::Justification::centredLeft, 1);
        }
        else
        {
            state = on ? "On" : "Bypassed";
            const auto face = pedalFaceBounds (p);
            // Drawn before the picture, which covers all but the shadow's edge. The rectangle is
            // taken in by 6 pixels so that the shadow does not start at the picture's outer
            // bounds.
            juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 9, { 3, 5 }).drawForRectangle (g, face.reduced (6));
            // Scaled once to the pixels it covers, not every frame.
            const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
            const int pw = juce::roundToInt ((float) face.getWidth() * scale), ph = juce::roundToInt ((float) face.getHeight() * scale);
            // One scaled copy is kept per type and shared by the slots that show it. That works
            // because the face's size depends only on the type, so a copy is remade only when the
            // display scale changes.
            auto& picture = scaledPedalFaces[(size_t) juce::jlimit (1, 7, t) - 1];
            if (picture.getWidth() != pw || picture.getHeight() != ph)
                picture = embeddedImage (pedalFaces[juce::jlimit (1, 7, t) - 1]).rescaled (pw, ph, juce::Graphics::highResamplingQuality);
            g.setOpacity (on ? 1.0f : 0.5f);
            g.drawImage (picture, face.toFloat());
            g.setOpacity (1.0f);

            if (const int m = slot.boundKnobs; m > 0)
            {
                // The 250 pixels are divided evenly among the knobs: three get columns of 83. The
                // columns are spaced apart from the knobs' places on the picture, so the texts
                // have room.
                const int c = 250 / m;
                int x = x0 + 12;
                for (int j = 0; j < m; ++j, x += c)
                {
                    auto& knob = slot.knobs[(size_t) j];
                    g.setColour (Palette::textMuted);
                    g.setFont (editorFont (9.0f));
                    g.drawFittedText (knob.label.getText(), x, 636, c, 15, juce::Justification::centred, 1);
                    g.setColour (Palette::text);
                    g.setFont (editorFont (11.0f));
                    // Goes through the functions set in configurePedal, so the number painted here
                    // agrees with the knob's own units, either milliseconds or 0 to 10.
                    g.drawText (knob.slider.getTextFromValue (knob.slider.getValue()), x, 651, c, 15,
                                juce::Justification::centred, true);
                }
            }
            paintLamp (g, face, lampHeights[juce::jlimit (1, 7, t) - 1], on);
        }

        // An empty slot stays muted even when its On parameter is set.
        g.setColour (t > 0 && on ? Palette::accent : Palette::textMuted);
        g.setFont (editorFont (12.0f));
        g.drawFittedText (juce::String (p + 1) + " / " + state, x0 + 51, 675, 170, 22, juce::Justification::centredLeft, 1);
    }
}
