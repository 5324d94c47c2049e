/*
 * Drives the amp studio's Effects card with clicks, slider values and drags, and compares the
 * processor's parameters with what the card shows. The fixture opens the card before each test, so
 * every test starts in amp mode with the card visible. Controls write their parameters at once,
 * whereas enabling and painted state are read after a tick() when a test has set parameters or
 * atomics directly. The order is therefore: set, tick, then look. Gesture probes watch a single
 * parameter and check that each gesture begun is also ended.
 */
#include "support/EditorFixture.h"
#include "support/Gestures.h"

// The effects card as a player meets it: the amp studio's Effects section.
class EffectsCardTest : public EditorFixture
{
protected:
    using Card = HarmosineEditor::EffectsCard;

    void SetUp() override
    {
        EditorFixture::SetUp();
        // The mode comes before the click because the studio buttons belong to amp mode. Index 3
        // is Effects in the order Pedals, Amp, Cabinet, Effects, EQ.
        enterAmpMode();
        click (editor->studioButtons[3]);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // hidden card.
        ASSERT_TRUE (card().isVisible());
    }

    Card& card() { return editor->effectsCard; }
    juce::Slider& knob (Card::Knob k) { return card().knobs[(size_t) k]; }
    // The id must be one the processor registers: getParameter returns null for any other, and the
    // reference is formed straight away.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }
    // Scale 1 gives one image pixel per component unit, so pixel positions in the tests are card
    // coordinates.
    juce::Image snapshot() { return card().createComponentSnapshot (card().getLocalBounds(), true, 1.0f); }
};

TEST_F (EffectsCardTest, EveryKnobAndSwitchReachesItsParameterAndItsTextReadsBack)
{
    struct KnobCase
    {
        Card::Knob knob;
        const char* id;
        double value;
        const char* text;
    };
    const KnobCase knobs[] {
        { Card::delayMix, "delay", 0.3, "30%" },           { Card::delayTime, "time", 450.0, "450 ms" },
        { Card::delayFeedback, "delayFeedback", 0.5, "50%" }, { Card::delayTone, "delayTone", 0.4, "40%" },
        { Card::chorusMix, "chorusMix", 0.6, "60%" },      { Card::chorusRate, "chorusRate", 2.5, "2.5 Hz" },
        { Card::chorusDepth, "chorusDepth", 0.7, "70%" },  { Card::reverbMix, "reverb", 0.35, "35%" },
        { Card::reverbDecay, "reverbDecay", 3.2, "3.2 s" }, { Card::reverbPreDelay, "reverbPreDelay", 40.0, "40 ms" },
        { Card::reverbTone, "reverbTone", 0.25, "25%" },
    };
    for (const auto& c : knobs)
    {
        auto& p = parameter (c.id);
        // A drag would open and close a gesture around the change, but setValue on a slider does
        // not, so the test supplies the pair.
        p.beginChangeGesture();
        // Synchronous notification runs the listeners before setValue returns, which lets the
        // parameter be read without a tick.
        knob (c.knob).setValue (c.value, juce::sendNotificationSync);
        p.endChangeGesture();
        EXPECT_NEAR (value (c.id), c.value, 1.0e-4) << c.id;
        EXPECT_EQ (knob (c.knob).getTextFromValue (knob (c.knob).getValue()), c.text) << c.id;
        // Parsing undoes the display scaling: "30%" has to come back as 0.3, not 30, while "450
        // ms" comes back as 450.
        EXPECT_NEAR (knob (c.knob).getValueFromText (c.text), c.value, 1.0e-9) << c.id << ": its text typed back";
    }

    // The other way round: a restored state or a preset moves the knob by itself.
    setValue ("time", 620.0f);
    // There is no tick before this check, so the knob has to follow the parameter change itself.
    EXPECT_NEAR (knob (Card::delayTime).getValue(), 620.0, 1.0e-3);

    struct SwitchCase
    {
        juce::Button* button;
        const char* id;
    };
    const SwitchCase switches[] { { &card().footswitches[0], "delayOn" }, { &card().footswitches[1], "chorusOn" },
                                  { &card().footswitches[2], "reverbOn" }, { &card().syncToggle, "delaySync" } };
    for (const auto& c : switches)
    {
        tick(); // the enabling follows the switches clicked before
        const float before = value (c.id);
        click (*c.button);
        // Expecting the inverse of the value read before the click means no default state is
        // assumed: 0 becomes 1 and 1 becomes 0.
        EXPECT_EQ (value (c.id), 1.0f - before) << c.id;
    }

    struct BoxCase
    {
        juce::ComboBox* box;
        int id;
        const char* parameterId;
        float expected;
    };
    // Both are needed for the boxes below: with the delay off all its controls are disabled, and
    // with sync off the division box is.
    setValue ("delayOn", 1.0f);
    setValue ("delaySync", 1.0f);
    tick();
    // Item ids are one above the parameter's index, as JUCE keeps id 0 for "nothing selected":
    // item 3 gives 2.0. Choosing division 3 before division 1 makes the last row a real change
    // back to 0.
    const BoxCase boxes[] { { &card().delayTypeBox, 2, "delayMode", 1.0f }, { &card().divisionBox, 3, "delayDivision", 2.0f },
                            { &card().divisionBox, 1, "delayDivision", 0.0f } };
    for (const auto& c : boxes)
    {
        ASSERT_TRUE (c.box->isEnabled()) << c.parameterId;
        c.box->setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (value (c.parameterId), c.expected) << c.parameterId << " item " << c.id;
    }
}

TEST_F (EffectsCardTest, SwitchingAPedalOnWithItsMixAtZeroGivesItTheUsualMixInOneGesture)
{
    struct PedalCase
    {
        int pedal;
        const char* on;
        const char* mix;
        float mixBefore, mixAfter;
    };
    // The first three rows start at zero and must receive the pedal's usual mix. The last starts
    // at 0.4 and must be left alone.
    const PedalCase cases[] { { 0, "delayOn", "delay", 0.0f, 0.12f }, { 1, "chorusOn", "chorusMix", 0.0f, 0.25f },
                              { 2, "reverbOn", "reverb", 0.0f, 0.12f }, { 1, "chorusOn", "chorusMix", 0.4f, 0.4f } };
    for (const auto& c : cases)
    {
        // The pedal is switched off first so that the click below turns it on, whatever the
        // previous row left behind.
        setValue (c.on, 0.0f);
        setValue (c.mix, c.mixBefore);
        tick();
        // Made after the mix has been set, so the set-up is not counted, only what the click does.
        GestureProbe gestures (parameter (c.mix));
        click (card().footswitches[(size_t) c.pedal]);
        EXPECT_GT (value (c.on), 0.5f) << c.on;
        EXPECT_NEAR (value (c.mix), c.mixAfter, 1.0e-4) << c.mix << " from " << c.mixBefore;
        // A mix that is already above zero must see no gesture at all, not one that writes the
        // same value again.
        EXPECT_EQ (gestures.begun, c.mixBefore == 0.0f ? 1 : 0) << c.mix;
        EXPECT_EQ (gestures.open, 0) << c.mix;
    }
}

TEST_F (EffectsCardTest, ControlsAreEnabledByTheirPedalSyncRoomAndLearning)
{
    // Each setting, then the controls that must be enabled and those that must not.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        int learnState;
        std::vector<juce::Component*> enabled, disabled;
    };
    auto& c = card();
    auto* time = &knob (Card::delayTime);
    auto* rate = &knob (Card::chorusRate);
    auto* depth = &knob (Card::chorusDepth);
    auto* decay = &knob (Card::reverbDecay);
    // Rows run in order and set only the parameters they name, so the rest carries over. "studio
    // reverb" puts roomIr back to 0, for example, so in "learning" the decay knob is locked by the
    // learn state and not by the room. With the chorus mix at 0 the mix knob itself stays enabled,
    // or it could not be raised again.
    const Case cases[] {
        { "tempo sync on", { { "delayOn", 1 }, { "delaySync", 1 } }, 0, { &c.divisionBox, &c.syncToggle, &c.delayTypeBox },
          { time } },
        { "tempo sync off", { { "delayOn", 1 }, { "delaySync", 0 } }, 0, { time, &c.delayTypeBox }, { &c.divisionBox } },
        { "delay off", { { "delayOn", 0 }, { "delaySync", 1 } }, 0, { &c.footswitches[0] },
          { &c.delayTypeBox, &c.syncToggle, &c.divisionBox, time, &knob (Card::delayMix) } },
        { "chorus on, mix 0", { { "chorusOn", 1 }, { "chorusMix", 0 } }, 0, { &knob (Card::chorusMix) }, { rate, depth } },
        { "chorus on, mix 0.3", { { "chorusOn", 1 }, { "chorusMix", 0.3f } }, 0, { rate, depth }, {} },
        { "legacy room", { { "reverbOn", 1 }, { "roomIr", 5 } }, 0, { &c.reverbTypeBox, &knob (Card::reverbMix) }, { decay } },
        { "studio reverb", { { "reverbOn", 1 }, { "roomIr", 0 } }, 0, { decay }, {} },
        { "reverb off", { { "reverbOn", 0 } }, 0, {}, { &c.reverbTypeBox, decay, &knob (Card::reverbTone) } },
        { "learning", { { "delayOn", 1 }, { "chorusOn", 1 }, { "chorusMix", 0.3f }, { "reverbOn", 1 }, { "delaySync", 1 } }, 1,
          {},
          { &c.footswitches[0], &c.footswitches[1], &c.footswitches[2], &c.delayTypeBox, &c.syncToggle, &c.divisionBox,
            &c.reverbTypeBox, &knob (Card::delayMix), rate, &knob (Card::reverbMix), decay } },
    };
    for (const auto& k : cases)
    {
        for (auto [id, v] : k.settings)
            setValue (id, v);
        // Stored before the tick so that one refresh sees the parameters and the learn state
        // together.
        processor.learnState.store (k.learnState);
        tick();
        for (auto* e : k.enabled)
            EXPECT_TRUE (e->isEnabled()) << k.what << ": " << e->getTitle();
        for (auto* d : k.disabled)
            EXPECT_FALSE (d->isEnabled()) << k.what << ": " << d->getTitle();
    }
    processor.learnState.store (0);
}

TEST_F (EffectsCardTest, AKnobDraggedWhenItsSectionIsLeftEndsItsGesture)
{
    setValue ("delayOn", 1.0f);
    tick();
    GestureProbe gestures (parameter ("delay"));
    startDragging (knob (Card::delayMix));
    // The drag is still held here and no mouse release follows. Hiding the card is what has to end
    // the gesture, or a host would go on treating the parameter as being touched.
    ASSERT_EQ (gestures.open, 1);
    click (editor->studioButtons[4]);
    ASSERT_FALSE (card().isVisible());
    EXPECT_EQ (gestures.open, 0);
}

TEST_F (EffectsCardTest, TextsFollowSyncRoomAndTempo)
{
    setValue ("delaySync", 1.0f);
    tick();
    // The text is asked for a fixed 300, so it depends on the sync setting and not on where the
    // knob stands.
    EXPECT_EQ (knob (Card::delayTime).getTextFromValue (300.0), "Synced");
    setValue ("delaySync", 0.0f);
    tick();
    EXPECT_EQ (knob (Card::delayTime).getTextFromValue (300.0), "300 ms");

    // A stored room this build cannot offer is kept and named until Studio Reverb is chosen.
    setValue ("roomIr", 7.0f);
    tick();
    EXPECT_EQ (card().reverbTypeBox.getText(), "Legacy Room (preserved)");
    // Id 0 means that no item is selected: the name is shown as bare text, and nothing in the list
    // stands for the stored room.
    EXPECT_EQ (card().reverbTypeBox.getSelectedId(), 0);
    EXPECT_EQ (knob (Card::reverbDecay).getTextFromValue (2.0), "Fixed");
    GestureProbe gestures (parameter ("roomIr"));
    card().reverbTypeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (value ("roomIr"), 0.0f);
    EXPECT_EQ (gestures.begun, 1) << "one complete gesture";
    EXPECT_EQ (gestures.open, 0);
    // Read without a tick: choosing the item must itself turn the decay text from "Fixed" back to
    // seconds.
    EXPECT_EQ (knob (Card::reverbDecay).getTextFromValue (2.0), "2.0 s");

    struct TempoCase
    {
        float tempo, host;
        const char* text;
    };
    // A host tempo of 0 means that none is reported, so the suffix is absent. Whole tempos drop
    // the decimal and 98.5 keeps it.
    const TempoCase tempos[] { { 120.0f, 0.0f, "120 BPM" }, { 98.5f, 98.5f, "98.5 BPM / HOST" }, { 133.0f, 133.0f, "133 BPM / HOST" } };
    for (const auto& t : tempos)
    {
        setValue ("globalBpm", t.tempo);
        processor.hostBpm.store (t.host);
        tick();
        EXPECT_EQ (card().tempoReadOut(), t.text);
    }
}

TEST_F (EffectsCardTest, FacesFillThePartsOfTheCardTheyAreGivenAndLampsShowTheSwitches)
{
    setValue ("delayOn", 1.0f);
    setValue ("chorusOn", 0.0f);
    tick();
    const auto image = snapshot();
    // Each face covers exactly 280 x 406 from (384 p + 42, 56): inside its edges, and
    // nothing just outside them (between the pedals, above and below).
    for (int p = 0; p < 3; ++p)
    {
        // For p = 1 the face runs from x = 426 to 706. Row 259 is its middle, 56 + 203, and its
        // lower edge is at 462, so row 458 is inside and row 464 outside.
        const int left = 384 * p + 42, right = left + 280;
        EXPECT_GT (image.getPixelAt (left + 4, 259).getAlpha(), 0) << p;
        EXPECT_GT (image.getPixelAt (right - 5, 259).getAlpha(), 0) << p;
        EXPECT_GT (image.getPixelAt (left + 140, 59).getAlpha(), 0) << p;
        EXPECT_GT (image.getPixelAt (left + 140, 458).getAlpha(), 0) << p;
        EXPECT_EQ (image.getPixelAt (left - 3, 259).getAlpha(), 0) << p;
        EXPECT_EQ (image.getPixelAt (right + 3, 259).getAlpha(), 0) << p;
        EXPECT_EQ (image.getPixelAt (left + 140, 52).getAlpha(), 0) << p;
        EXPECT_EQ (image.getPixelAt (left + 140, 464).getAlpha(), 0) << p;
    }
    // The delay's lamp is lit (a red disc 6.8 across at (182, 84.4)); the chorus is off (a
    // dark disc, over a face at half opacity).
    EXPECT_EQ (image.getPixelAt (184, 85), juce::Colour (0xffff4936));
    // The expected colour is opaque: the lamp does not take on the half opacity of the face
    // beneath it.
    EXPECT_EQ (image.getPixelAt (384 + 184, 86), juce::Colour (0xff3c1b1b));
    // Half of 255 is about 128, so 160 leaves some room and still rules out a fully opaque face.
    EXPECT_LT (image.getPixelAt (384 + 42 + 4, 259).getAlpha(), 160) << "a switched-off face is drawn at half opacity";
}
