/*
 * Binds the knobs, footswitches, boxes and sync toggle to their parameters and paints the pedal
 * faces behind them. One table of knobs drives binding, layout, captions and enabling by index, so
 * a knob's row there decides nearly everything about it. initialise has to come first, since it
 * stores the parameter tree that refresh and the value texts read. From then on an edit goes
 * through an attachment into its parameter, and refresh reads the raw values back to settle which
 * controls are usable. paint takes a pedal's lit state from its footswitch and the tempo from the
 * last refresh.
 */
#include "editor/cards/EffectsCard.h"

#include "editor/EditorImages.h"
#include "editor/Palette.h"
#include "editor/looks/EditorFont.h"

#include <cmath>

namespace editorCards
{
// The rows stand in the order of the Knob enum, because knobs[reverbDecay] and the like index this
// table as well; a row moved without its enumerator binds the wrong parameter. The three numbers
// are pedal, column and row, where column 2 means centred on the pedal. The last field marks
// values kept as 0..1 and shown as percentages.
const std::array<EffectsCard::KnobSpec, EffectsCard::knobCount> EffectsCard::knobSpecs { {
    { "delay", "Delay mix", "MIX", 0, 0, 0, true },
    { "time", "Delay time", "TIME", 0, 1, 0, false },
    { "delayFeedback", "Delay feedback", "FEEDBACK", 0, 0, 1, true },
    { "delayTone", "Delay repeat tone", "TONE", 0, 1, 1, true },
    { "chorusMix", "Chorus mix", "MIX", 1, 2, 1, true },
    { "chorusRate", "Chorus rate", "RATE", 1, 0, 0, false },
    { "chorusDepth", "Chorus depth", "DEPTH", 1, 1, 0, true },
    { "reverb", "Reverb mix", "MIX", 2, 1, 1, true },
    { "reverbDecay", "Reverb decay", "DECAY", 2, 0, 1, false },
    { "reverbPreDelay", "Reverb pre-delay", "PRE-DELAY", 2, 0, 0, false },
    { "reverbTone", "Reverb tone", "TONE", 2, 1, 0, true },
} };

// Indexed by pedal in the same order as the pedal numbers in knobSpecs: 0 delay, 1 chorus, 2
// reverb.
const std::array<EffectsCard::PedalSpec, EffectsCard::pedalCount> EffectsCard::pedalSpecs { {
    { "delayOn", "Delay enabled", delayMix, 0.12f },
    { "chorusOn", "Chorus enabled", chorusMix, 0.25f },
    { "reverbOn", "Reverb enabled", reverbMix, 0.12f },
} };

namespace
{
const char* const faceResources[] { "spacedelayv1_png", "spacechorusv1_png", "spacereverbv1_png" };
constexpr int faceWidth = 280, faceHeight = 406, faceTop = 56;
const juce::Colour chorusInk { 0xff102e34 }, lightInk { 0xfff0f1e7 };

// The chorus face is pale: its texts are dark.
juce::Colour inkOf (int pedal) { return pedal == 1 ? chorusInk : lightInk; }

// Pedals repeat every 384 units, so the faces start at 42, 426 and 810.
int pedalLeft (int pedal) { return 384 * pedal + 42; }

// One host-visible edit: begin, set, end.
void writeAsGesture (juce::RangedAudioParameter& p, float plainValue)
{
    p.beginChangeGesture();
    // The host is given normalised values, so the plain value goes through the parameter's own
    // range first.
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    p.endChangeGesture();
}
} // namespace

EffectsCard::EffectsCard() { setTitle ("Effects workspace"); }

void EffectsCard::initialise (juce::AudioProcessorValueTreeState& tree)
{
    // Set before any control is bound, because the value texts installed below read other
    // parameters through it.
    parameters = &tree;
    for (int p = 0; p < pedalCount; ++p)
        faces[(size_t) p] = embeddedImage (faceResources[p]);
    // The card itself lets clicks through and only its child controls take them.
    setInterceptsMouseClicks (false, true);

    for (int i = 0; i < knobCount; ++i)
    {
        const auto& spec = knobSpecs[(size_t) i];
        auto& knob = knobs[(size_t) i];
        addAndMakeVisible (knob);
        knob.getProperties().set ("spacePedal", spec.pedal);
        // A slider does not own its look; knobLook is declared before knobs in the class, so it is
        // destroyed after them.
        knob.setLookAndFeel (&knobLook);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // The angles are radians clockwise from twelve o'clock: 1.25 pi to 2.75 pi, a 270 degree
        // sweep from lower left to lower right. The final true stops a drag at the ends instead of
        // wrapping round.
        knob.setRotaryParameters (3.926991f, 8.63938f, true);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 92, 19);
        knob.setColour (juce::Slider::textBoxTextColourId, inkOf (spec.pedal));
        knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // The attachment also makes a double-click return the parameter's default; the
        // texts below replace the parameter's own, so they come after it.
        knobAttachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, spec.parameter,
                                                                                                               knob);
        knob.setTitle (spec.title);
        knob.setTooltip (juce::String (spec.title) + " / drag vertically or type a value. Double-click to reset.");
        knob.textFromValueFunction = [this, i] (double v) { return effectsKnobText (i, v); };
        const bool percent = spec.percent;
        // The inverse of effectsKnobText: getDoubleValue reads the leading number, so "35" and
        // "35%" both give 0.35 on a percent knob, while "350 ms" gives 350 on the delay time.
        knob.valueFromTextFunction = [percent] (const juce::String& t)
        { return percent ? t.getDoubleValue() / 100.0 : t.getDoubleValue(); };
        // The attachment has already set the value, so the text has to be rebuilt with the new
        // function.
        knob.updateText();
    }

    for (int j = 0; j < pedalCount; ++j)
    {
        const auto& spec = pedalSpecs[(size_t) j];
        auto& foot = footswitches[(size_t) j];
        addAndMakeVisible (foot);
        foot.setButtonText ("On");
        foot.setTitle (spec.title);
        foot.setTooltip (juce::String (spec.title)
                         + " / click the footswitch to enable or bypass without losing the knob settings.");
        foot.getProperties().set ("spacePedal", j);
        foot.setLookAndFeel (&footLook);
        footAttachments[(size_t) j] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, spec.onParameter,
                                                                                                               foot);
        // A pedal switched on with its mix at 0 would stay silent and look broken.
        foot.onClick = [this, j]
        {
            const auto& pedal = pedalSpecs[(size_t) j];
            const char* mix = knobSpecs[(size_t) pedal.mix].parameter;
            // Only a mix of exactly 0 is replaced: a delay mix of 0 becomes 0.12 and reads "12%",
            // while 0.01 is left as it is. Switching off changes no mix.
            if (footswitches[(size_t) j].getToggleState() && raw (mix) == 0.0f)
                if (auto* p = parameters->getParameter (mix))
                    writeAsGesture (*p, pedal.mixWhenSwitchedOn);
            refreshAgain();
        };
    }

    addAndMakeVisible (syncToggle);
    syncToggle.setTitle ("Delay tempo sync");
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, "delaySync", syncToggle);
    // The button tells its listeners, the attachment among them, before it calls onClick, so the
    // refresh already sees the new sync value. The division box and the time knob then change at
    // once instead of at the next timer tick.
    syncToggle.onClick = [this] { refreshAgain(); };

    addAndMakeVisible (delayTypeBox);
    delayTypeBox.setTitle ("Delay type");
    delayTypeBox.addItemList ({ "Normal delay", "Slapback" }, 1);
    delayTypeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, "delayMode", delayTypeBox);

    addAndMakeVisible (divisionBox);
    divisionBox.setTitle ("Delay note division");
    // The items must be in place before the attachment is made, since it spreads the parameter's
    // range over the number of items: with four, a normalised value of 2/3 selects index 2,
    // "Dotted eighth".
    divisionBox.addItemList ({ "Quarter", "Eighth", "Dotted eighth", "Sixteenth" }, 1);
    divisionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, "delayDivision",
                                                                                                    divisionBox);

    // This build has one reverb; a room stored by an older tone is kept, not offered.
    addAndMakeVisible (reverbTypeBox);
    reverbTypeBox.setTitle ("Reverb type");
    reverbTypeBox.addItem ("Studio Reverb", 1);
    reverbTypeBox.setTooltip ("Studio Reverb, with adjustable decay. A room stored with an older tone is kept as "
                              "Legacy Room until you choose Studio Reverb.");
    if (auto* room = tree.getParameter ("roomIr"))
        roomAttachment = std::make_unique<juce::ParameterAttachment> (*room, [this] (float value) { showRoom (value); });
    reverbTypeBox.onChange = [this]
    {
        // Only a real choice of the one item writes the parameter. The legacy text is not an item,
        // so a stored room can be left this way but not picked again.
        if (reverbTypeBox.getSelectedId() == 1 && roomAttachment != nullptr)
            roomAttachment->setValueAsCompleteGesture (0.0f);
        refreshAgain();
    };
    // A plain ParameterAttachment does not report the current value by itself, so the box would
    // stay blank without this call.
    if (roomAttachment != nullptr)
        roomAttachment->sendInitialUpdate();

    // Replaces the general tooltip this knob got in the loop above.
    knobs[reverbDecay].setTooltip ("Studio Reverb decay. A legacy room has a fixed tail; choose Studio Reverb to adjust "
                                   "the decay.");
    refresh (false, 120.0f, false);
}

// Shows the stored room without notifying, so onChange does not run and write the parameter while
// it is only being displayed.
void EffectsCard::showRoom (float room)
{
    if (juce::roundToInt (room) == 0)
        reverbTypeBox.setSelectedId (1, juce::dontSendNotification);
    else
    {
        // Clearing the selection also empties the box's text, so the legacy wording has to be set
        // after it. With no item selected, choosing Studio Reverb counts as a change and fires
        // onChange.
        reverbTypeBox.setSelectedId (0, juce::dontSendNotification);
        reverbTypeBox.setText ("Legacy Room (preserved)", juce::dontSendNotification);
    }
    refreshAgain();
}

juce::String EffectsCard::effectsKnobText (int knob, double x) const
{
    if (parameters != nullptr)
    {
        // These words replace the number while another setting overrules the knob; refresh
        // rebuilds the text when that setting changes.
        if (knob == reverbDecay && raw ("roomIr") > 0.0f)
            return "Fixed";
        if (knob == delayTime && raw ("delaySync") > 0.5f)
            return "Synced";
    }
    if (knobSpecs[(size_t) knob].percent)
        return juce::String (juce::roundToInt (x * 100.0)) + "%";
    if (knob == chorusRate)
        return juce::String (x, 1) + " Hz";
    if (knob == reverbDecay)
        return juce::String (x, 1) + " s";
    // Only the delay time and the reverb pre-delay get this far.
    return juce::String (juce::roundToInt (x)) + " ms";
}

void EffectsCard::refresh (bool busy, float newTempo, bool newHostTempo)
{
    if (parameters == nullptr)
        return;
    // Kept so that refreshAgain can repeat the rules with the editor's latest values after a
    // click.
    tempo = newTempo;
    hostTempo = newHostTempo;
    lastBusy = busy;
    // In pedal order, because the knob loop below indexes it with each spec's pedal.
    const bool on[] { raw ("delayOn") > 0.5f, raw ("chorusOn") > 0.5f, raw ("reverbOn") > 0.5f };
    const bool d = on[0], c = on[1], r = on[2];
    const bool sync = raw ("delaySync") > 0.5f;
    const bool room = raw ("roomIr") > 0.0f;

    for (auto& foot : footswitches)
        foot.setEnabled (! busy);
    for (int i = 0; i < knobCount; ++i)
        knobs[(size_t) i].setEnabled (! busy && on[knobSpecs[(size_t) i].pedal]);
    // The loop has enabled whole pedals; these lines then narrow single knobs, so they must follow
    // it. Chorus rate and depth also need a mix above 0, while the mix knob stays usable so that
    // it can be raised.
    knobs[delayTime].setEnabled (! busy && d && ! sync);
    const bool chorusHeard = ! busy && c && raw ("chorusMix") > 0.0f;
    knobs[chorusRate].setEnabled (chorusHeard);
    knobs[chorusDepth].setEnabled (chorusHeard);
    knobs[reverbDecay].setEnabled (! busy && r && raw ("roomIr") == 0.0f);

    // The knob's own value does not move when sync changes, so nothing else would rewrite its
    // text; doing it only on a change spares the work on each tick.
    if (sync != lastSync)
    {
        lastSync = sync;
        knobs[delayTime].updateText();
    }
    if (room != lastRoom)
    {
        lastRoom = room;
        knobs[reverbDecay].updateText();
    }

    delayTypeBox.setEnabled (! busy && d);
    syncToggle.setEnabled (! busy && d);
    divisionBox.setEnabled (! busy && d && sync);
    reverbTypeBox.setEnabled (! busy && r);
    repaint();
}

juce::String EffectsCard::tempoReadOut() const
{
    // Judged on the tenths shown: a tempo of 120 read back from its parameter is 120.00001.
    const double tenths = std::round ((double) tempo * 10.0);
    // A tempo of 92.46 gives 925 tenths and reads "92.5", while 99.96 gives 1000 and reads "100".
    const bool whole = std::fmod (tenths, 10.0) == 0.0;
    return (whole ? juce::String (juce::roundToInt (tenths / 10.0)) : juce::String (tenths / 10.0, 1))
           + (hostTempo ? " BPM / HOST" : " BPM");
}

const juce::Image& EffectsCard::faceForDrawing (int pedal, float physicalScale)
{
    // drawnScale starts at 0, so the first paint fills the cache. All three faces are redone
    // together because they share this one scale; at 1.5 each becomes 420 by 609 pixels.
    if (std::abs (physicalScale - drawnScale) > 0.001f)
    {
        drawnScale = physicalScale;
        const int w = juce::jmax (1, juce::roundToInt (faceWidth * physicalScale));
        const int h = juce::jmax (1, juce::roundToInt (faceHeight * physicalScale));
        for (int p = 0; p < pedalCount; ++p)
            drawnFaces[(size_t) p] = faces[(size_t) p].isValid()
                                         ? faces[(size_t) p].rescaled (w, h, juce::Graphics::highResamplingQuality)
                                         : juce::Image();
    }
    return drawnFaces[(size_t) pedal];
}

void EffectsCard::drawSpacePedal (juce::Graphics& g, int p, bool on, const juce::Image& image)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (on ? 1.0f : 0.5f);
    g.drawImage (image, juce::Rectangle<int> (pedalLeft (p), faceTop, faceWidth, faceHeight).toFloat(),
                 juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);

    const float lampShare[] { 0.07f, 0.075f, 0.1f };
    // 182 is the left edge of 42 plus half the face width, which puts the lamp on the pedal's
    // centre line. Its height is a share of the face: for the delay 56 + 406 * 0.07 = 84.42.
    const juce::Point<float> lamp ((float) (384 * p + 182), (float) faceTop + (float) faceHeight * lampShare[p]);
    const juce::Colour lampColour (p == 2 ? 0xff438dff : 0xffff4936);
    auto disc = [&g] (juce::Point<float> centre, float across)
    { g.fillEllipse (juce::Rectangle<float> (across, across).withCentre (centre)); };
    if (! on)
    {
        g.setColour (juce::Colour (p == 2 ? 0xff13223b : 0xff3c1b1b));
        disc (lamp, 7.0f);
        return;
    }
    // The radial glow fades to nothing 16 units from the centre, exactly the edge of the 32 wide
    // disc filled with it, so no rim shows.
    g.setGradientFill (juce::ColourGradient (lampColour.withAlpha (0.6f), lamp, lampColour.withAlpha (0.0f),
                                             lamp.translated (16.0f, 0.0f), true));
    disc (lamp, 32.0f);
    g.setColour (lampColour);
    disc (lamp, 6.8f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.fillEllipse (lamp.x - 1.6f, lamp.y - 2.0f, 2.6f, 2.6f);
}

void EffectsCard::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    for (int p = 0; p < pedalCount; ++p)
        drawSpacePedal (g, p, footswitches[(size_t) p].getToggleState(), faceForDrawing (p, scale));

    g.setColour (Palette::textMuted);
    g.setFont (editorFont (13.0f));
    g.drawText (tempoReadOut(), 444, 8, 120, 30, juce::Justification::centredLeft, true);

    g.setFont (editorFont (14.0f, juce::Font::bold));
    for (int i = 0; i < knobCount; ++i)
    {
        const auto& knob = knobs[(size_t) i];
        g.setColour (inkOf (knobSpecs[(size_t) i].pedal).withAlpha (knob.isEnabled() ? 1.0f : 0.65f));
        // Placed from the knob's bounds, so a caption follows its knob when the layout changes;
        // the extra 10 on each side gives longer words room.
        g.drawText (knobSpecs[(size_t) i].caption, knob.getX() - 10, knob.getY() - 20, knob.getWidth() + 20, 20,
                    juce::Justification::centred, true);
    }
}

void EffectsCard::visibilityChanged()
{
    if (! isVisible())
        endOpenGestures (*this);
}

void EffectsCard::resized()
{
    for (int i = 0; i < knobCount; ++i)
    {
        const auto& spec = knobSpecs[(size_t) i];
        const bool reverbPedal = spec.pedal == 2;
        // The offset from the pedal's centred position: -69 or +69 on delay and chorus, -52 or +52
        // on the reverb, 0 for column 2. The delay mix lands at x = 0 + 136 - 69 = 67 and the
        // centred chorus mix at 384 + 136 = 520.
        const int o = spec.column == 2 ? 0 : reverbPedal ? 104 * spec.column - 52 : 138 * spec.column - 69;
        knobs[(size_t) i].setBounds (384 * spec.pedal + 136 + o, 94 * spec.row + (reverbPedal ? 100 : 92), 92, 76);
    }
    for (int j = 0; j < pedalCount; ++j)
        footswitches[(size_t) j].setBounds (59 + 384 * j, 335, 246, 100);
    delayTypeBox.setBounds (16, 8, 144, 30);
    divisionBox.setBounds (168, 8, 128, 30);
    syncToggle.setBounds (304, 8, 136, 30);
    syncToggle.setColour (juce::ToggleButton::textColourId, Palette::textMuted);
    reverbTypeBox.setBounds (784, 8, 332, 30);
}
} // namespace editorCards
