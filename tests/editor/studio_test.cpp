#include "support/EditorFixture.h"
#include "support/Gestures.h"

#include "processor/ParameterLayout.h"

#include <cmath>

// The cabinet page's microphone studio and pad, and the EQ page's response view.

class CabinetStudio : public EditorFixture
{
protected:
    // The cabinet page with the microphone studio switched on, as a player leaves it.
    void openStudio()
    {
        setValue ("amp", 0.0f); // full-rig captures carry their own cabinet and microphones
        enterAmpMode();
        editor->studioButtons[2].triggerClick(); // "Cabinet"
        pump (10);
        ASSERT_EQ (editor->section, 4);
        click (editor->micStudio.studioToggle);
        tick();
        ASSERT_TRUE (editor->micPad.isEnabled());
    }
};

TEST_F (CabinetStudio, DraggingEachMicrophoneSetsItsPositionAndDistance)
{
    openStudio();
    auto& pad = editor->micPad;
    const float w = (float) pad.getWidth(), h = (float) pad.getHeight();
    ASSERT_EQ (pad.getWidth(), 572);
    ASSERT_EQ (pad.getHeight(), 288);
    // The stage moves a microphone by 1 over 0.28 W (position) and 0.19 (H - 91) (distance);
    // the strip below it maps x 26 .. W - 26 and y H - 68 .. H - 28 onto 0 .. 1.
    const float perPosition = 0.28f * w, perDistance = 0.19f * (h - 91.0f);
    auto strip = [&] (float p, float d) { return juce::Point<float> (26.0f + (w - 52.0f) * p, h - 68.0f + 40.0f * d); };

    struct DragCase
    {
        const char* what;
        int mic;       // the microphone the press should pick, -1 none
        bool onStage;  // press on the microphone's stage point (else at press)
        juce::Point<float> press, to; // stage: offsets from the microphone; strip: pad points
        float position, distance;     // expected after the drag
    };
    const DragCase cases[] {
        { "A on the stage", 0, true, {}, { 0.25f * perPosition, -0.5f * perDistance }, 0.65f, 0.0f },
        { "B on the stage, held at the ends", 1, true, {}, { 3.0f * perPosition, 3.0f * perDistance }, 1.0f, 1.0f },
        { "A in the strip", 0, false, strip (0.2f, 0.75f), strip (0.1f, 0.9f), 0.1f, 0.9f },
        { "B in the strip", 1, false, strip (0.75f, 0.1f), strip (0.5f, 0.3f), 0.5f, 0.3f },
        { "the stage, far from both", -1, false, { 20.0f, 20.0f }, { 300.0f, 100.0f }, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setValue ("micAPosition", 0.4f);
        setValue ("micADistance", 0.5f);
        setValue ("micBPosition", 0.7f);
        setValue ("micBDistance", 0.25f);
        const int probeMic = c.mic < 0 ? 0 : c.mic;
        const auto position = micParameterId (probeMic, "Position"), distance = micParameterId (probeMic, "Distance");
        GestureProbe positionGestures (*processor.parameters.getParameter (position));
        GestureProbe distanceGestures (*processor.parameters.getParameter (distance));
        const float before[] { value (position.toRawUTF8()), value (distance.toRawUTF8()) };

        const auto press = c.onStage ? pad.stagePoint (c.mic) : c.press;
        const auto to = c.onStage ? press + c.to : c.to;
        pad.mouseDown (mouseAt (pad, press));
        EXPECT_EQ (pad.draggedMic(), c.mic);
        pad.mouseDrag (mouseAt (pad, to));
        EXPECT_EQ (positionGestures.open, c.mic < 0 ? 0 : 1);
        pad.mouseUp (mouseAt (pad, to));

        EXPECT_EQ (positionGestures.begun, c.mic < 0 ? 0 : 1) << "one undoable change per drag";
        EXPECT_EQ (distanceGestures.begun, positionGestures.begun);
        EXPECT_EQ (positionGestures.open + distanceGestures.open, 0);
        EXPECT_NEAR (value (position.toRawUTF8()), c.mic < 0 ? before[0] : c.position, 1.0e-4f);
        EXPECT_NEAR (value (distance.toRawUTF8()), c.mic < 0 ? before[1] : c.distance, 1.0e-4f);
    }

    // B stands 48 pixels right of A at the same placement.
    setValue ("micBPosition", 0.4f);
    setValue ("micBDistance", 0.5f);
    EXPECT_FLOAT_EQ (pad.stagePoint (1).x - pad.stagePoint (0).x, 48.0f);

    // A pad disabled mid-drag (the player starts a capture) ends the drag's gestures there.
    GestureProbe gestures (*processor.parameters.getParameter ("micAPosition"));
    pad.mouseDown (mouseAt (pad, pad.stagePoint (0)));
    EXPECT_EQ (gestures.open, 1);
    pad.setEnabled (false);
    EXPECT_EQ (gestures.open, 0);
    EXPECT_EQ (pad.draggedMic(), -1);
}

TEST_F (CabinetStudio, EveryValueTextReadsBackAsItself)
{
    openStudio();
    using Field = hsAudio::MicCabinetEditor::Slot::Field;
    struct TextCase
    {
        int mic;
        Field field;
        double value;
        const char* shown;
        double readBack;
    };
    const TextCase cases[] {
        { 0, Field::pan, -12.4, "12 L", -12.0 },  { 1, Field::pan, -0.05, "C", 0.0 },
        { 0, Field::pan, 0.3, "C", 0.0 },         { 1, Field::pan, 2.6, "3 R", 3.0 },
        { 0, Field::distance, 0.25, "0.250", 0.25 }, { 1, Field::position, 0.4, "0.400", 0.4 },
        { 0, Field::level, -6.0, "-6.0 dB", -6.0 }, { 1, Field::level, -0.04, "0.0 dB", 0.0 },
    };
    for (const auto& c : cases)
    {
        auto& knob = editor->micStudio.slots[(size_t) c.mic].knobs[(size_t) c.field];
        SCOPED_TRACE (knob.getTitle() + " " + c.shown);
        EXPECT_EQ (knob.getTextFromValue (c.value), c.shown);

        // The player types the text shown into the knob's box.
        knob.setValue (knob.getMaximum(), juce::sendNotificationSync);
        auto* box = dynamic_cast<juce::Label*> (knob.getChildComponent (0));
        ASSERT_NE (box, nullptr);
        box->setText (c.shown, juce::sendNotificationSync);
        EXPECT_NEAR (knob.getValue(), c.readBack, 1.0e-4);
        EXPECT_NEAR (processor.getParameterValue (knob.getTitle()), c.readBack, 1.0e-4);
        EXPECT_EQ (box->getText(), c.shown);
    }
    // Typed sides read as sides, in either case and order.
    auto& pan = editor->micStudio.slots[0].knobs[Field::pan];
    for (auto [typed, expected] : { std::pair<const char*, double> { "l 20", -20.0 }, { "7r", 7.0 }, { "-4", -4.0 } })
        EXPECT_DOUBLE_EQ (pan.getValueFromText (typed), expected) << typed;
}

TEST_F (CabinetStudio, HidingOrShowingTheSpeakerBoxLaysTheKnobsOutAgain)
{
    openStudio();
    auto& slot = editor->micStudio.slots[1];
    // The timer keeps the speaker box hidden: the knob grid starts right under the model box.
    EXPECT_FALSE (slot.speakerBox.isVisible());
    EXPECT_EQ (slot.knobs[0].getY(), 74);
    slot.speakerBox.setVisible (true);
    EXPECT_EQ (slot.knobs[0].getY(), 102);
    EXPECT_EQ (slot.knobs[3].getBottom(), 102 + 2 * ((slot.getHeight() - 102 - 6) / 2) - 18);
    tick();
    EXPECT_EQ (slot.knobs[0].getY(), 74);
}

//==============================================================================
class EqView : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        enterAmpMode();
        editor->studioButtons[4].triggerClick(); // "EQ"
        pump (10);
        ASSERT_EQ (editor->section, 1);
        ASSERT_EQ (editor->outputEqView.getBounds(), juce::Rectangle<int> (398, 357, 720, 71));
        // Taller than at design size, so a probe resolves a fraction of a decibel.
        editor->outputEqView.setSize (720, 396);
    }

    // The plot's own scales: 20 Hz .. 20 kHz logarithmic over x 44 .. W - 24, +18 .. -18 dB
    // over y 10 .. H - 26.
    float xOf (double hz) const { return 44.0f + (720.0f - 68.0f) * (float) (std::log (hz / 20.0) / std::log (1000.0)); }
    static float yOf (double db) { return 10.0f + 180.0f - 360.0f * (float) juce::jlimit (-18.0, 18.0, db) / 36.0f; }

    // The middle of the curve's stroke in the column at x.
    float curveYAt (const juce::Image& image, int x) const
    {
        const juce::Colour curve (0xffb6e8cf);
        float sum = 0.0f;
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - curve.getRed()) + std::abs (p.getGreen() - curve.getGreen())
                    + std::abs (p.getBlue() - curve.getBlue()) < 60)
            {
                sum += (float) y;
                ++count;
            }
        }
        return count > 0 ? sum / (float) count + 0.5f : -1.0f;
    }

    float gain (int band) const { return value (graphicEqParameterIds[band]); }
};

TEST_F (EqView, KnownBandSettingsDrawTheirCurveWhereTheScalesSay)
{
    const float flat[10] {}, flatLegacy[5] {};
    // A peaking band gives its own gain at its centre; above 0.45 of the rate it is designed
    // just below Nyquist instead.
    float top[10] {};
    top[9] = 12.0f;
    EXPECT_NEAR (outputEqMagnitude (top, 16000.0, 44100.0, flatLegacy), 12.0, 1.0e-6);
    EXPECT_NEAR (outputEqMagnitude (top, 14400.0, 32000.0, flatLegacy), 12.0, 1.0e-6);
    EXPECT_NEAR (outputEqMagnitude (flat, 1000.0, 48000.0, flatLegacy), 0.0, 1.0e-9);

    struct CurveCase
    {
        const char* what;
        std::vector<std::pair<const char*, float>> gains;
        double probeHz;  // between two nodes
        double expectedDb; // NAN: the response the model gives
    };
    const CurveCase cases[] {
        { "flat", {}, 1414.0, 0.0 },
        { "1 kHz +12", { { "gEq1000", 12.0f } }, 1414.0, NAN },
        { "legacy 750 Hz +8, shown though never set here", { { "eq750", 8.0f } }, 707.0, NAN },
        { "below the scale, at its foot", { { "gEq62", -12.0f }, { "gEq125", -12.0f }, { "eq90", -12.0f } }, 88.0, -18.0 },
    };
    const juce::StringArray graphicIds (graphicEqParameterIds, 10);
    const juce::StringArray legacyIds { "eq90", "eq250", "eq750", "eq2200", "eq6500" };
    auto& view = editor->outputEqView;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        float gains[10] {}, legacy[5] {};
        for (const auto& id : graphicIds)
            setValue (id.toRawUTF8(), 0.0f);
        for (const auto& id : legacyIds)
            setValue (id.toRawUTF8(), 0.0f);
        for (auto [id, db] : c.gains)
        {
            setValue (id, db);
            (graphicIds.contains (id) ? gains[graphicIds.indexOf (id)] : legacy[legacyIds.indexOf (id)]) = db;
        }
        const double modelled = outputEqMagnitude (gains, c.probeHz, 48000.0, legacy);
        const double expected = std::isnan (c.expectedDb) ? modelled : c.expectedDb;
        EXPECT_NEAR (juce::jlimit (-18.0, 18.0, modelled), expected, 0.01);
        const auto image = view.createComponentSnapshot (view.getLocalBounds(), false, 1.0f);
        EXPECT_NEAR (curveYAt (image, (int) xOf (c.probeHz)), yOf (expected), 1.5f);
    }

    // A band at +12 with the others flat puts its node at +12 dB, on the curve.
    for (const char* id : { "gEq62", "gEq125", "eq90" })
        setValue (id, 0.0f);
    setValue ("gEq1000", 12.0f);
    EXPECT_NEAR (view.nodePosition (5).y, yOf (12.0), 0.01f);
    EXPECT_NEAR (view.nodePosition (5).x, xOf (1000.0), 0.01f);

    // The faceplate under the faders is light, so their dark value texts read clearly.
    const auto window = editor->createComponentSnapshot (editor->getLocalBounds(), false, 1.0f);
    const auto behindText = window.getPixelAt (480 + 96, 64 + 640);
    EXPECT_GT (behindText.getPerceivedBrightness(), 0.6f);
}

TEST_F (EqView, DraggingANodeChangesItsBandInOneGesture)
{
    auto& view = editor->outputEqView;
    const float ph = 360.0f;
    GestureProbe gestures (*processor.parameters.getParameter ("gEq250"));
    float before[10];
    for (int b = 0; b < 10; ++b)
        before[b] = gain (b);
    const auto node = view.nodePosition (3);
    view.mouseDown (mouseAt (view, node));
    ASSERT_EQ (view.draggedBand(), 3);
    view.mouseDrag (mouseAt (view, node.translated (0.0f, -ph / 6.0f)));
    EXPECT_NEAR (gain (3), before[3] + 6.0f, 0.01f) << "36 dB over the plot's height";
    view.mouseDrag (mouseAt (view, node.translated (0.0f, -ph)));
    EXPECT_NEAR (gain (3), 12.0f, 1.0e-4f) << "held at +12";
    EXPECT_EQ (gestures.open, 1);
    view.mouseUp (mouseAt (view, node.translated (0.0f, -ph)));
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.open, 0);
    for (int b = 0; b < 10; ++b)
    {
        if (b != 3)
        {
            EXPECT_EQ (gain (b), before[b]) << b;
        }
    }

    // A double-click resets the band; a view disabled mid-drag closes the gesture.
    view.mouseDoubleClick (mouseAt (view, view.nodePosition (3)));
    EXPECT_NEAR (gain (3), 0.0f, 1.0e-5f);
    view.mouseDown (mouseAt (view, view.nodePosition (3)));
    EXPECT_EQ (gestures.open, 1);
    view.setEnabled (false);
    EXPECT_EQ (gestures.open, 0);
    EXPECT_EQ (view.draggedBand(), -1);
}
