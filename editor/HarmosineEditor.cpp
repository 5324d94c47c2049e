/*
 * Builds, lays out, paints and takes down a fixed 1660 by 1040 plugin window. The controls of its
 * pages are created hidden, tied to processor parameters through the bind overloads, and switched
 * on and off by setSection, which picks a page numbered 0 to 5. Layout and painting read cached
 * copies of the amp mode, model and voice rather than the processor, so both describe the same
 * page. cachedAmpMode must therefore be current before setSection is called; setSection then
 * refreshes the other two and runs resized, timerCallback and repaint.
 */
#include "editor/HarmosineEditor.h"

#include "editor/AmpFace.h"
#include "editor/EditorImages.h"
#include "editor/EditorText.h"
#include "editor/Palette.h"
#include "editor/SongText.h"
#include "editor/looks/EditorFont.h"
#include "library/ReleaseCatalog.h"
#include "processor/ParameterLayout.h"

#include <cmath>

// A knob's position here is its index into knobs and into the captions of buildKnobRow, so these
// lists must be reordered together. The six entries from "bass" on must stay last and adjacent:
// the code tests k >= bassKnob and places bassKnob + j for j from 0 to 5.
const std::array<const char*, HarmosineEditor::knobCount> HarmosineEditor::knobParameters {
    "drive", "input", "output", "gate", "amount", "link", "doubler", "delay", "reverb",
    "time", "pedalDrive", "pedalLevel", "bass", "middle", "treble", "presence", "resonance", "master"
};

// Runs in the same order as faderBands, which supplies the visible name of each fader.
const std::array<const char*, HarmosineEditor::faderCount> HarmosineEditor::faderParameters {
    "gEq31", "gEq62", "gEq125", "gEq250", "gEq500", "gEq1000", "gEq2000", "gEq4000", "gEq8000", "gEq16000"
};

// Maps a studio button to the section it stands for: button 0 (Pedals) lights up for section 5,
// button 1 (Amp) for section 3. Section 0 has no button, because setSection does not allow it in
// amp mode.
const std::array<int, HarmosineEditor::studioButtonCount> HarmosineEditor::studioSections { 5, 3, 4, 2, 1 };

namespace
{
const char* const faderBands[] { "31.25 Hz", "62.5 Hz", "125 Hz", "250 Hz", "500 Hz",
                                 "1 kHz", "2 kHz", "4 kHz", "8 kHz", "16 kHz" };

// Indexed like ampKnobLooks. Entries 0 to 10 are picked by amp model number, and entry 11 by the
// Heavy Metal voice, so a new model image cannot simply be appended at the end.
const char* const ampKnobImages[] { "ampknobcleanv1_png", "ampknobbritishv1_png", "ampknob515rigv1_png",
                                    "ampknob515redv1_png", "ampknob515bluev1_png", "ampknobmegafourv1_png",
                                    "ampknobslow1000v1_png", "ampknobsexiv1_png", "ampknobsynthv1_png",
                                    "ampknobcrunchlabv1_png", "ampknobbluecurrentv1_png", "ampknobheavymetalv1_png" };

const juce::Colour faceplateText { 0xff253931 };

void setStyle (juce::Component& c, const char* style) { c.getProperties().set ("studioStyle", style); }

// Value-to-text and text-to-value pairs of the knobs.
void useTenths (juce::Slider& s)
{
    // The parameter runs on a tenth of the scale shown: a stored 0.55 reads "5.5", and typing 5.5
    // stores 0.55.
    s.textFromValueFunction = [] (double v) { return juce::String (v * 10.0, 1); };
    s.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue() / 10.0; };
}

void usePercent (juce::Slider& s)
{
    // A stored 0.756 reads "76%". The rounding affects the text only, but typing "76%" back stores
    // 0.76, since getDoubleValue reads the leading number and stops at the sign.
    s.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
    s.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue() / 100.0; };
}

void useDecibels (juce::Slider& s)
{
    // The stored value is already in decibels, so nothing is scaled. The unit does no harm when
    // the text is read back, because parsing stops after the number.
    s.textFromValueFunction = [] (double v) { return juce::String (v, 1) + " dB"; };
    s.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue(); };
}
} // namespace

//==============================================================================
HarmosineEditor::HarmosineEditor (HarmosineProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow), processor (processorToShow)
{
    // A change of size calls resized() at once, so that method already runs here, before any
    // control has been built. It may rely on the members existing, but not on their being set up.
    setSize (1660, 1040);
    // An opaque component promises to cover its whole area; paint keeps that promise by filling
    // the background first.
    setOpaque (true);
    setWantsKeyboardFocus (true);

    auto songs = buildSongGroups();
    songNames = std::move (songs.names);
    songGroups = std::move (songs.tones);

    buildLooks();
    buildCards();
    buildPedalBoard();
    buildEqPage();
    buildKnobRow();
    buildComboRow();
    buildContentControls();
    buildHeader();
    installHandlers();
    refreshPresetChoices();
    refreshAmpChoices();

    addAndMakeVisible (content);
    // The false keeps ownership with the editor: pedalCanvas is a member, and the viewport must
    // not delete it.
    pedalViewport.setViewedComponent (&pedalCanvas, false);
    pedalViewport.setScrollBarsShown (false, true);
    pedalViewport.setScrollBarThickness (12);
    pedalViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::accent.withAlpha (0.35f));
    pedalViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, Palette::background);
    pedalViewport.getHorizontalScrollBar().setTitle ("Pedalboard horizontal scroll");
    addAndMakeVisible (sidebar);
    // The sidebar was added after the header controls and lies above them. The song button and the
    // output mode box sit inside its bounds, so they have to be raised to stay visible and
    // clickable. The false leaves keyboard focus where it is.
    homeButton.toFront (false);
    chooseSongButton.toFront (false);
    outputModeBox.box.toFront (false);
    // Built after content and sidebar are in place, so that the card floats above the page it
    // overlaps.
    buildMetronomeCard();
    setupCard.initialise (processor);

    referenceCurve = processor.getReferenceCurve();
    liveCurve = processor.getLiveCurve();
    processor.getMatchEqDisplay (matchEqDisplay.data());
    // Must be loaded before the next call, because setSection and resized decide by this copy and
    // not by the processor.
    cachedAmpMode = processor.ampMode.load();
    resetToAmpSection();
    sidebar.refresh (true);
    resized();
    refreshPartChoices();

    // The editor can be opened while a learn is already under way. In states 1 and 2 it starts
    // from the processor's live curve if that is valid; otherwise the display starts at its floor
    // of -60.
    const int state = processor.learnState.load();
    learnArmed = state == 1 || state == 2;
    if (learnArmed && liveCurve.valid)
        std::copy (liveCurve.linked.begin(), liveCurve.linked.end(), liveDisplay.begin());
    else
        liveDisplay.fill (-60.0f);
    // Run once by hand so that the window shows current values without waiting for the first tick.
    // The tick rate is doubled while a learn is armed.
    timerCallback();
    startTimerHz (learnArmed ? 30 : 15);
}

HarmosineEditor::~HarmosineEditor()
{
    // The order matters. The timer stops first so that no tick meets a half dismantled editor, and
    // open drags end while the attachments still exist to pass the end of the gesture on to the
    // parameters.
    stopTimer();
    // A drag still under way when the window closes would leave the host in an endless edit.
    endOpenGestures (*this);
    juce::PopupMenu::dismissAllActiveMenus();
    dismissFloatingWindows();
    // The looks are members of this editor. Components must let go of them before the members are
    // destroyed, or one could be left pointing at a look that is already gone.
    clearLooks (*this);
}

// Works down from the given component through its children at every depth. With a null look a
// component falls back on its parent's look or the default one.
void HarmosineEditor::clearLooks (juce::Component& root)
{
    root.setLookAndFeel (nullptr);
    for (auto* child : root.getChildren())
        clearLooks (*child);
}

void HarmosineEditor::dismissFloatingWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    // Counts down because closing a window can shorten the desktop list, which would make an
    // upward loop skip entries. An index past the end yields null, and the casts below then fail
    // and pass over it.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* window = desktop.getComponent (i);
        if (dynamic_cast<juce::CallOutBox*> (window) != nullptr || dynamic_cast<juce::AlertWindow*> (window) != nullptr)
        {
            // Result 0 ends the modal state, but callbacks waiting on it are run later from the
            // message loop. Hiding the window right away keeps it from staying on screen until
            // then.
            window->exitModalState (0);
            window->setVisible (false);
        }
    }
}

//==============================================================================
void HarmosineEditor::buildLooks()
{
    baseLook.setColour (juce::ResizableWindow::backgroundColourId, Palette::background);
    baseLook.setColour (juce::Label::textColourId, Palette::textMuted);
    baseLook.setColour (juce::TextButton::buttonColourId, Palette::control);
    baseLook.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    baseLook.setColour (juce::ComboBox::backgroundColourId, Palette::control);
    baseLook.setColour (juce::ComboBox::outlineColourId, Palette::outline);
    baseLook.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    baseLook.setColour (juce::Slider::rotarySliderFillColourId, Palette::accent);
    baseLook.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    baseLook.setColour (juce::Slider::trackColourId, Palette::accent);
    baseLook.setColour (juce::Slider::backgroundColourId, Palette::outline);
    baseLook.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    baseLook.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    // Set on the editor itself, so a child without a look of its own inherits these colours.
    setLookAndFeel (&baseLook);

    songPickerLook.setColour (juce::PopupMenu::backgroundColourId, Palette::control);
    songPickerLook.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    songPickerLook.setColour (juce::PopupMenu::headerTextColourId, Palette::textMuted);
    songPickerLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.withAlpha (0.24f));
    songPickerLook.setColour (juce::PopupMenu::highlightedTextColourId, Palette::text);

    pedalKnobLook.knobImage = embeddedImage ("pedalknobcapv1_png");
    // The images are loaded once, here. Changing the amp later only swaps a pointer in
    // applyAmpKnobLook. There must be at least as many image names as looks.
    for (size_t i = 0; i < ampKnobLooks.size(); ++i)
    {
        ampKnobLooks[i].knobImage = embeddedImage (ampKnobImages[i]);
        ampKnobLooks[i].disabledOpacity = 0.9f;
        ampKnobLooks[i].discScale = 0.78f;
    }
}

void HarmosineEditor::buildCards()
{
    tunerCard.title = "TUNER";
    looperCard.title = "LOOPER";
    looperCard.initialise (processor);
    effectsCard.initialise (processor.parameters);
    accountCard.initialise (processor.connection);
    // The cards are hidden children of content, so their bounds are counted from the corner of
    // content. The metronome card is the exception and belongs to the editor itself.
    for (juce::Component* card : std::initializer_list<juce::Component*> { &setupCard, &tunerCard, &looperCard, &effectsCard,
                                                                           &accountCard })
        content.addChildComponent (*card);
}

// Creating the attachment sets the slider's range, value, default and text functions from the
// parameter. Own texts and double-click values must therefore be set after this call, or they are
// overwritten.
void HarmosineEditor::bind (KnobGroup& knob, const juce::String& id)
{
    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id,
                                                                                               knob.slider);
}

// The box must hold its items before this call. The attachment spreads the parameter's normalised
// value over the items present: with three items, 0.5 gives index 1 (0.5 times 2). Items added
// later would shift that mapping and miss the first selection.
void HarmosineEditor::bind (ComboGroup& combo, const juce::String& id)
{
    combo.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processor.parameters,
                                                                                                  id, combo.box);
}

void HarmosineEditor::bind (ToggleGroup& toggle, const juce::String& id)
{
    toggle.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.parameters,
                                                                                                 id, toggle.button);
}

void HarmosineEditor::buildEqPage()
{
    content.addChildComponent (outputEqView);
    // Asks the processor on each call instead of keeping a number, so a later change of sample
    // rate is picked up.
    outputEqView.sampleRateQuery = [this] { return processor.getSampleRate(); };
    for (int i = 0; i < faderCount; ++i)
    {
        auto& fader = faders[(size_t) i];
        const juce::String band (faderBands[i]);
        fader.slider.setSliderStyle (juce::Slider::LinearVertical);
        fader.slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 24);
        fader.slider.setLookAndFeel (&faderLook);
        fader.slider.setColour (juce::Slider::textBoxTextColourId, faceplateText);
        fader.slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        fader.slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // The attachment installs the parameter's own texts and default; ours follow it.
        bind (fader, faderParameters[(size_t) i]);
        fader.slider.setNumDecimalPlacesToDisplay (1);
        // Replaces the double-click value the attachment took from the parameter's default with a
        // flat 0 dB.
        fader.slider.setDoubleClickReturnValue (true, 0.0);
        fader.slider.setTitle ("Output EQ " + band);
        fader.slider.setTooltip (band + " gain / drag or type a value. Double-click to return to 0 dB.");
        fader.label.setText (band, juce::dontSendNotification);
        fader.slider.textFromValueFunction = [] (double v) { return eqBandText (v); };
        fader.slider.valueFromTextFunction = [] (const juce::String& t) { return t.getDoubleValue(); };
        // Assigning a text function does not redraw the text box, which would keep the
        // attachment's wording until the value next changed.
        fader.slider.updateText();
        content.addChildComponent (fader.slider);
    }
    resetEqButton.setLookAndFeel (&resetLook);
    resetEqButton.setTitle ("Reset EQ");
    resetEqButton.setTooltip ("Flatten all ten bands and any preserved legacy EQ. Input trim and channel link stay unchanged.");
    content.addChildComponent (resetEqButton);
}

void HarmosineEditor::buildKnobRow()
{
    const char* const captions[knobCount] { "Preamp gain", "Input trim / dB", "Output Level", "Noise Gate", "Match Amount",
                                            "Channel link", "Doubler", "Delay", "Reverb", "Delay time / ms", "Pedal gain",
                                            "Pedal level", "Bass", "Mid", "Treble", "Presence", "Resonance", "Master" };
    // One pass gives each knob its style, its binding, its text format and its look. The format
    // comes after bind for the reason given there.
    for (int k = 0; k < knobCount; ++k)
    {
        auto& knob = knobs[(size_t) k];
        // The round knobs are preamp gain, delay, the two pedal knobs and the six from bass on.
        // The other eight are horizontal sliders.
        const bool rotary = k == driveKnob || k == delayKnob || k == pedalDriveKnob || k == pedalLevelKnob || k >= bassKnob;
        knob.slider.setSliderStyle (rotary ? juce::Slider::RotaryHorizontalVerticalDrag : juce::Slider::LinearHorizontal);
        knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.label.setText (captions[k], juce::dontSendNotification);
        knob.slider.setTitle (captions[k]);
        bind (knob, knobParameters[(size_t) k]);
        // Picks the text format. Round knobs count from 0 to 10 in tenths, except delay, which
        // falls through to percent together with match amount, channel link, doubler and reverb.
        // Delay time matches no branch and keeps the text its attachment installed.
        const bool tenths = rotary && k != delayKnob;
        knob.slider.setNumDecimalPlacesToDisplay (k == inputKnob || k == outputKnob || k == gateKnob || k == timeKnob ? 1 : 2);
        if (tenths)
            useTenths (knob.slider);
        else if (k == inputKnob || k == outputKnob || k == gateKnob)
            useDecibels (knob.slider);
        else if (k != timeKnob)
            usePercent (knob.slider);

        // The horizontal sliders other than delay time get the player look with a typed value on
        // the right. Delay and delay time take neither branch and inherit the editor's base look.
        const bool playerLook = ! rotary && k != timeKnob;
        if (playerLook)
        {
            knob.slider.setLookAndFeel (&playerSliderLook);
            knob.slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 64, 26);
            knob.slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        }
        else if (k == driveKnob || k == pedalDriveKnob || k == pedalLevelKnob || k >= bassKnob)
            knob.slider.setLookAndFeel (&hardwareLook);
        // Slider and label both start hidden. setSection later shows sliders page by page but
        // hides each label; paint draws the captions of the bottom row itself.
        content.addChildComponent (knob.slider);
        content.addChildComponent (knob.label);
    }

    // The gate reads "Off" while the gate itself is switched off.
    knobs[gateKnob].slider.textFromValueFunction = [this] (double v)
    { return gateToggle.button.getToggleState() ? juce::String (v, 1) + " dB" : juce::String ("Off"); };
    // Shows the new text formats at once. The gate's text also depends on gateToggle, and flipping
    // that toggle does not change the slider's value, so the text must be refreshed with
    // updateText whenever the toggle changes.
    for (auto& knob : knobs)
        knob.slider.updateText();
}

void HarmosineEditor::buildComboRow()
{
    // The names come from the parameter itself, so box and parameter cannot drift apart. Item ids
    // start at 1 because a combo box uses id 0 for "nothing selected". If the parameter is not a
    // choice, the box stays empty.
    if (auto* cab = dynamic_cast<juce::AudioParameterChoice*> (parameter ("cab")))
        cabBox.box.addItemList (cab->choices, 1);
    sourceBox.box.addItemList ({ "Input 1 / left", "Input 2 / right", "Stereo input" }, 1);
    outputModeBox.box.addItemList ({ "Mono output", "Stereo (linked EQ)", "Stereo (separate EQ)" }, 1);
    // All three lists are filled before they are bound, as the combo attachment needs.
    bind (cabBox, "cab");
    bind (sourceBox, "source");
    bind (outputModeBox, "mode");
    // outputModeBox is left out on purpose: buildHeader adds it to the editor, because it lies
    // over the sidebar and not in content.
    content.addChildComponent (cabBox.box);
    content.addChildComponent (sourceBox.box);
}

void HarmosineEditor::buildContentControls()
{
    for (auto* b : { &songTonesButton, &ampStudioButton })
    {
        b->setLookAndFeel (&cardButtonLook);
        setStyle (*b, "mode");
        b->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        content.addAndMakeVisible (*b);
    }
    ampStudioButton.getProperties().set ("studioCaption", "Amp studio");

    partBox.setTitle ("Song part");
    partBox.setTooltip ("Choose a tone / part within the current song");
    presetBox.setTextWhenNothingSelected ("Load a saved preset...");
    presetBox.setTitle ("Custom amp presets");
    presetBox.setTooltip ("Load a saved Amp Studio rig. Global output, gate and audio routing stay unchanged.");
    savePresetButton.setTooltip ("Save the complete custom rig locally: amp, cabinet, pedals, effects and EQ.");
    favouriteStar.setLookAndFeel (&cardButtonLook);
    setStyle (favouriteStar, "star");
    favouriteStar.setColour (juce::TextButton::buttonOnColourId, Palette::warm);
    favouriteStar.setColour (juce::TextButton::textColourOnId, Palette::warm);
    ampModelBox.setTitle ("Amplifier model");
    ampModelBox.setTooltip ("Select an amplifier.");
    previousAmp.setTitle ("Previous amp");
    nextAmp.setTitle ("Next amp");
    for (auto* c : std::initializer_list<juce::Component*> { &partBox, &presetBox, &savePresetButton, &favouriteStar,
                                                             &ampModelBox, &previousAmp, &nextAmp })
        content.addChildComponent (*c);
    for (auto* b : { &previousAmp, &nextAmp })
        b->setLookAndFeel (&cardButtonLook);

    // The rows follow studioSections, so row 0 belongs to section 5. The first column is the
    // button's text, the second is stored as a property on the button.
    const char* const studioCaptions[studioButtonCount][2] { { "Pedals", "PEDALS" }, { "Amp", "AMP" }, { "Cabinet", "CAB" },
                                                             { "Effects", "SPACE" }, { "EQ", "EQ" } };
    for (int i = 0; i < studioButtonCount; ++i)
    {
        auto& b = studioButtons[(size_t) i];
        b.setButtonText (studioCaptions[i][0]);
        b.getProperties().set ("studioCaption", studioCaptions[i][1]);
        b.setLookAndFeel (&cardButtonLook);
        setStyle (b, "chain");
        b.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        content.addChildComponent (b);
    }

    for (auto* b : { &matchTab, &toneTab })
    {
        b->setLookAndFeel (&cardButtonLook);
        setStyle (*b, "quiet");
        b->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        content.addChildComponent (*b);
    }
    learnButton.setLookAndFeel (&learnLook);
    clearMatchButton.setLookAndFeel (&cardButtonLook);
    clearMatchButton.setTooltip ("Discard the cached guitar performance for this session.");
    cancelButton.setLookAndFeel (&cardButtonLook);
    for (auto* b : { &learnButton, &clearMatchButton, &cancelButton })
        content.addChildComponent (*b);

    statusLine.setFont (editorFont (12.0f));
    statusLine.setColour (juce::Label::textColourId, Palette::textMuted);
    statusLine.setJustificationType (juce::Justification::centredLeft);
    content.addAndMakeVisible (statusLine);

    gateToggle.button.setButtonText ("Gate");
    gateToggle.button.setTitle ("Noise gate enabled");
    gateToggle.button.setTooltip ("Optional noise gate for tight riffs. Off preserves quiet picking and sustain. "
                                  "Your threshold is remembered.");
    bind (gateToggle, "gateOn");
    content.addAndMakeVisible (gateToggle.button);

    transpose.slider.setSliderStyle (juce::Slider::LinearHorizontal);
    transpose.slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 28);
    transpose.slider.setLookAndFeel (&playerSliderLook);
    transpose.slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // Bound before the double-click value and the semitone text are set, since the attachment
    // would replace both.
    bind (transpose, "transpose");
    transpose.slider.setDoubleClickReturnValue (true, 0.0);
    transpose.slider.setTitle ("Transpose");
    transpose.slider.setTooltip ("Global pitch shift in semitones, added to a tone's own built-in shift. Set +1 if your "
                                 "guitar is already tuned down a semitone. Double-click to reset.");
    transpose.slider.textFromValueFunction = [] (double v) { return semitoneText (v); };
    transpose.slider.updateText();
    content.addChildComponent (transpose.slider);

    ampToggle.button.setButtonText ("Amp");
    bind (ampToggle, "ampOn");
    cabinetToggle.button.setButtonText ("Cabinet");
    bind (cabinetToggle, "cabOn");
    content.addChildComponent (ampToggle.button);
    content.addChildComponent (cabinetToggle.button);

    tightKnob.slider.setTitle ("Tight");
    tightKnob.slider.setTooltip ("Tight: cuts low frequencies before distortion, from 30 to 200 Hz.");
    ampOutputKnob.slider.setTitle ("Amp output");
    ampOutputKnob.slider.setTooltip ("Amp output: independent amp level. 5.0 is unity; global Output remains shared.");
    // These two knobs are not part of the knobs array. They are bound here, and useTenths follows
    // in the loop below, so an amp output shown as 5.0 is a stored 0.5.
    bind (tightKnob, "ampTight");
    bind (ampOutputKnob, "ampLevel");
    for (auto* knob : { &tightKnob, &ampOutputKnob })
    {
        knob->slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->slider.setLookAndFeel (&hardwareLook);
        useTenths (knob->slider);
        content.addChildComponent (knob->slider);
    }
    valveBox.box.addItemList ({ "6L6-style", "EL34-style" }, 1);
    valveBox.box.setTooltip ("The two choices are EQ voicings of the Heavy Metal amp, not models of the valves themselves.");
    bind (valveBox, "ampTube");
    content.addChildComponent (valveBox.box);

    content.addChildComponent (micStudio);
    content.addChildComponent (micPad);

    content.addChildComponent (pedalViewport);
    // The limit of 12 in the tooltip is the same one that visiblePedalSlotCount enforces.
    addSlotButton.setLookAndFeel (&cardButtonLook);
    addSlotButton.setTitle ("Add pedal slot");
    addSlotButton.setTooltip ("Add a pedal slot (up to 12). Scroll sideways to see your full chain.");
    content.addChildComponent (addSlotButton);
}

void HarmosineEditor::buildHeader()
{
    homeButton.setLookAndFeel (&songPickerLook);
    // A single or a double click opens the text editor. The last false means that clicking
    // elsewhere keeps the typed tempo instead of discarding it.
    tempoLabel.setEditable (true, true, false);
    tempoLabel.setJustificationType (juce::Justification::centredRight);
    tempoLabel.setColour (juce::Label::textColourId, Palette::text);
    tempoLabel.setColour (juce::Label::backgroundColourId, Palette::background);
    tempoLabel.setTitle ("Global BPM");
    tempoLabel.setTooltip ("Click to type a tempo, including decimals. DAW tempo takes priority.");
    tempoDown.setTitle ("Decrease BPM");
    tempoUp.setTitle ("Increase BPM");
    for (auto* b : { &tempoDown, &tempoUp })
    {
        b->setLookAndFeel (&cardButtonLook);
        // A held button repeats after 400 ms, then every 100 ms, speeding up to one step per 50
        // ms.
        b->setRepeatSpeed (400, 100, 50);
    }
    metronomeButton.setTitle ("Metronome");
    metronomeButton.setTooltip ("Open metronome controls.");
    for (auto* b : { &tunerTab, &looperTab })
    {
        b->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        b->setColour (juce::TextButton::textColourOnId, Palette::text);
    }
    accountButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff252d32));
    accountButton.setTooltip ("Account and background Vevudurur cloud connection. Your local tones remain available.");
    chooseSongButton.setTooltip ("Search artists, songs and tone variants");
    for (auto* b : { &tunerTab, &looperTab, &routingButton, &accountButton, &chooseSongButton })
    {
        b->setLookAndFeel (&cardButtonLook);
        setStyle (*b, "quiet");
    }
    // Added to the editor and not to content, so these controls are placed in window coordinates
    // and stay put whichever page is showing.
    for (auto* c : std::initializer_list<juce::Component*> { &homeButton, &tempoLabel, &tempoDown, &tempoUp, &metronomeButton,
                                                             &tunerTab, &looperTab, &routingButton, &accountButton,
                                                             &chooseSongButton, &outputModeBox.box })
        addAndMakeVisible (*c);
}

void HarmosineEditor::buildMetronomeCard()
{
    metronomeCard.title = "METRONOME";
    metronomeCard.setTitle ("Metronome options");
    metronomeOn.button.setButtonText ("Metronome on");
    bind (metronomeOn, "metronomeOn");
    beatsCaption.setText ("Beats per bar / note value", juce::dontSendNotification);
    beatsCaption.setFont (editorFont (16.0f));
    // The item id equals the beat count, so the selected id can be read directly as a number from
    // 1 to 16.
    for (int beats = 1; beats <= 16; ++beats)
        metronomeBeats.box.addItem (juce::String (beats), beats);
    metronomeBeats.box.setTitle ("Metronome beats per bar");
    metronomeBeats.box.setTooltip ("Time-signature numerator: clicks per bar. Changing the signature starts a new bar.");
    // Here the id is only a position: "8" is the third item and has id 3, so the id must not be
    // taken for the note value.
    metronomeUnit.box.addItemList ({ "2", "4", "8", "16" }, 1);
    metronomeUnit.box.setTitle ("Metronome beat unit");
    metronomeUnit.box.setTooltip ("Time-signature denominator: note value per click. BPM counts quarter notes; 6/8 plays "
                                  "six eighth-note clicks per bar.");
    for (auto* box : { &metronomeBeats.box, &metronomeUnit.box })
        box->setLookAndFeel (&meterLook);
    bind (metronomeBeats, "metronomeBeats");
    bind (metronomeUnit, "metronomeUnit");
    metronomeAccent.button.setButtonText ("Accent beat 1");
    metronomeAccent.button.setTitle ("Metronome first-beat accent");
    metronomeAccent.button.setTooltip ("Optional higher-pitched click on beat one of each bar. Off: all clicks sound the same.");
    bind (metronomeAccent, "metronomeAccent");

    // The inner layout is fixed and counted from the card's own corner. It is set once here, while
    // resized only places the card as a whole.
    metronomeOn.button.setBounds (24, 54, 210, 32);
    beatsCaption.setBounds (24, 94, 400, 24);
    metronomeBeats.box.setBounds (24, 124, 76, 32);
    metronomeUnit.box.setBounds (112, 124, 76, 32);
    metronomeAccent.button.setBounds (24, 168, 360, 30);
    for (auto* c : std::initializer_list<juce::Component*> { &metronomeOn.button, &beatsCaption, &metronomeBeats.box,
                                                             &metronomeUnit.box, &metronomeAccent.button })
        metronomeCard.addAndMakeVisible (*c);
    addChildComponent (metronomeCard);
}

void HarmosineEditor::refreshAmpChoices()
{
    // Cleared without a notification, so that rebuilding the list does not look like the user
    // deselecting the amp.
    ampModelBox.clear (juce::dontSendNotification);
    // An item's id is the model number plus one, since 0 is not a usable id: model 3 has id 4.
    // Heavy Metal is told apart by its voice, and its id 101 lies well clear of that run.
    for (int id = 1; id <= 9; ++id)
        ampModelBox.addItem (stripAmpNameSuffix (getAmpModelName (id - 1)), id);
    ampModelBox.addItem ("Heavy Metal", 101);
    ampModelBox.setTooltip ("Choose an amp for your custom rig.");
    sidebar.rebuildRows (false);
    sidebar.list.getViewport()->setViewPosition (0, 0);
    sidebar.refresh (false);
}

//==============================================================================
void HarmosineEditor::resetToAmpSection (bool skip)
{
    if (skip)
        return;
    // Section 3 is the one page that exists in both song mode and amp mode, which makes it a valid
    // starting point for either.
    setSection (3);
    timerCallback();
    repaint();
}

// Returns how many pedal slots to show, from 4 to 12. The stored count is only a minimum: an
// occupied slot further along raises it, so a loaded pedal is not hidden. With a count of 4 and a
// pedal in slot 7 the result is 7.
int HarmosineEditor::visiblePedalSlotCount() const
{
    int n = juce::jlimit (4, 12, juce::roundToInt (processor.getParameterValue ("pedalSlotCount")));
    // k counts slots from 1, while the parameter ids are built from an index starting at 0, hence
    // the k - 1.
    for (int k = 5; k <= 12; ++k)
        if (processor.getParameterValue (pedalSlotParameterId (k - 1, "Type")) > 0.0f)
            n = juce::jmax (n, k);
    return n;
}

// Puts one look on all nine amp face knobs: the seven from the array plus tight and amp output.
// The index goes straight into ampKnobLooks, so the caller must keep it between 0 and 11. The
// pedal knobs keep the look they were built with.
void HarmosineEditor::applyAmpKnobLook (int lookIndex)
{
    auto* look = &ampKnobLooks[(size_t) lookIndex];
    for (int k : { (int) driveKnob, (int) bassKnob, (int) middleKnob, (int) trebleKnob, (int) presenceKnob,
                   (int) resonanceKnob, (int) masterKnob })
        knobs[(size_t) k].slider.setLookAndFeel (look);
    tightKnob.slider.setLookAndFeel (look);
    ampOutputKnob.slider.setLookAndFeel (look);
}

// Switches the window to a page: settles which section is allowed, refreshes the cached amp state,
// sets the visibility of the controls and then lays everything out again. The request must lie
// between 0 and 5, because paint uses the section as an index into a table of six headlines.
void HarmosineEditor::setSection (int requested)
{
    accountCard.setVisible (false);
    const bool amp = cachedAmpMode;
    int s = requested;
    // Song mode knows only the match page (0) and the tone page (3), so a request for 5 becomes 3.
    // Amp mode has no match page, so 0 becomes 3 there and the other numbers stand.
    if (! amp)
        s = s == 0 ? 0 : 3;
    else if (s == 0)
        s = 3;

    presetBox.setVisible (amp);
    savePresetButton.setVisible (amp);

    section = s;
    ampPage = amp && s == 3;
    cachedAmpVoice = processor.ampVoice.load();
    cachedAmpModel = (int) processor.getParameterValue ("amp");
    const int d = cachedAmpModel;

    // The voice alone decides the knob look, on any page. The extra controls for tight, amp output
    // and valve also need section 3 to be open.
    const bool heavyMetalVoice = isHeavyMetalVoice (amp, d, cachedAmpVoice);
    const bool heavyMetalPage = heavyMetalVoice && s == 3;
    // Look 11 is reserved for Heavy Metal. Other models are held to 0 to 10, so an unexpected
    // parameter value cannot reach that look or run past the array.
    applyAmpKnobLook (heavyMetalVoice ? 11 : juce::jlimit (0, 10, d));
    tightKnob.slider.setVisible (heavyMetalPage);
    ampOutputKnob.slider.setVisible (heavyMetalPage);
    valveBox.box.setVisible (heavyMetalPage);

    homeButton.setTooltip (amp ? "Click Vevudurur to return to song tones" : "Click Vevudurur to create your own amp sound");
    matchTab.setButtonText (amp ? "Amp" : "EQ Match");
    toneTab.setButtonText ("Tone");
    matchTab.setVisible (! amp);
    toneTab.setVisible (! amp);

    ampModelBox.setVisible (ampPage);
    previousAmp.setVisible (ampPage);
    nextAmp.setVisible (ampPage);
    // The Heavy Metal entry stays in the list but can be chosen only in amp mode.
    ampModelBox.setItemEnabled (101, amp);
    // Translates the model back to its item id, so model 2 selects id 3. No notification is sent,
    // because showing the current amp must not count as the user picking one.
    ampModelBox.setSelectedId (heavyMetalPage ? 101 : d + 1, juce::dontSendNotification);
    ampModelBox.setTooltip ("Select an amplifier.");

    songTonesButton.setToggleState (! amp, juce::dontSendNotification);
    ampStudioButton.setToggleState (amp, juce::dontSendNotification);
    for (int i = 0; i < studioButtonCount; ++i)
    {
        studioButtons[(size_t) i].setVisible (amp);
        studioButtons[(size_t) i].setToggleState (studioSections[(size_t) i] == s, juce::dontSendNotification);
    }
    chooseSongButton.setVisible (! amp);

    for (int k = 0; k < knobCount; ++k)
    {
        auto& knob = knobs[(size_t) k];
        knob.label.setVisible (false);
        // Output, gate and doubler show on all pages. Match amount and reverb share one place in
        // the bottom row, so exactly one of them is shown, depending on the mode. Delay, delay
        // time and the two pedal knobs match no condition and stay hidden here.
        const bool shown = k == outputKnob || k == gateKnob || k == doublerKnob || (k == amountKnob && ! amp)
                           || (k == reverbKnob && amp) || (s == 3 && (k == driveKnob || k >= bassKnob))
                           || (s == 1 && (k == inputKnob || k == linkKnob));
        knob.slider.setVisible (shown);
    }
    knobs[driveKnob].slider.setTitle ("Gain");

    cabBox.box.setVisible (s == 4);
    sourceBox.box.setVisible (amp);
    outputModeBox.box.setVisible (true);
    ampToggle.button.setVisible (ampPage);
    cabinetToggle.button.setVisible (s == 4);
    micStudio.setVisible (amp && s == 4);
    micPad.setVisible (amp && s == 4);

    // Must be up to date before resized() below, which derives the width of the pedal canvas from
    // it.
    visiblePedalSlots = visiblePedalSlotCount();
    pedalViewport.setVisible (s == 5);
    addSlotButton.setVisible (s == 5);
    configurePedal();
    cachedPedalType = pedalSlots[0].boundType;
    showPedalBoard (s == 5);

    const bool eqPage = s == 1;
    for (auto& fader : faders)
        fader.slider.setVisible (eqPage);
    resetEqButton.setVisible (eqPage);
    outputEqView.setVisible (eqPage);

    const int state = processor.learnState.load();
    learnButton.setVisible (! amp);
    clearMatchButton.setVisible (s == 0);
    // Cancel is offered only on the match page and only in states 1 and 2, the same test the
    // constructor uses to call a learn armed.
    cancelButton.setVisible (s == 0 && (state == 1 || state == 2));
    effectsCard.setVisible (s == 2);
    transpose.slider.setVisible (amp || s == 3);

    matchTab.setToggleState (s == 0, juce::dontSendNotification);
    toneTab.setToggleState (s == 3, juce::dontSendNotification);

    // Changing page closes the tuner and the looper and releases their tabs. The setup and
    // metronome cards are not touched here.
    tunerCard.setVisible (false);
    looperCard.setVisible (false);
    tunerTab.setToggleState (false, juce::dontSendNotification);
    looperTab.setToggleState (false, juce::dontSendNotification);

    // The size normally stays the same, and setSize does not call resized() then. The explicit
    // call after it is what moves the controls that depend on section or mode.
    setSize (1660, 1040);
    resized();
    timerCallback();
    repaint();
}

//==============================================================================
void HarmosineEditor::resized()
{
    // Children of content are placed from its corner at 480, 64, and the header and sidebar
    // controls from the window's corner. The sidebar starts one pixel lower than content, which
    // leaves the dividing line painted at y 64 uncovered.
    content.setBounds (480, 64, 1180, 976);
    sidebar.setBounds (0, 65, 480, 975);

    homeButton.setBounds (20, 12, 300, 40);
    tempoLabel.setBounds (766, 16, 76, 30);
    tempoDown.setBounds (846, 16, 24, 30);
    tempoUp.setBounds (872, 16, 24, 30);
    metronomeButton.setBounds (908, 16, 32, 30);
    tunerTab.setBounds (1200, 16, 80, 32);
    looperTab.setBounds (1290, 16, 90, 32);
    routingButton.setBounds (1394, 16, 90, 32);
    accountButton.setBounds (1500, 16, 120, 32);
    chooseSongButton.setBounds (26, 993, 428, 28);
    outputModeBox.box.setBounds (34, 944, 412, 30);
    metronomeCard.setBounds (690, 58, 450, 218);

    const bool amp = cachedAmpMode;
    const int s = section;
    songTonesButton.setBounds (24, 81, 122, 36);
    ampStudioButton.setBounds (154, 81, 142, 36);
    partBox.setBounds (870, 81, 276, 36);
    presetBox.setBounds (650, 81, 340, 36);
    savePresetButton.setBounds (1000, 81, 146, 36);
    favouriteStar.setBounds (1098, 19, 48, 48);
    if (s == 3)
        ampModelBox.setBounds (798, 153, 300, 38);
    else
        ampModelBox.setBounds (810, 29, 246, 38);
    previousAmp.setBounds (752, 153, 36, 38);
    nextAmp.setBounds (1108, 153, 36, 38);
    // Buttons of 216 with gaps of 12 give a step of 228: the first starts at 28 and the fifth at
    // 940, ending at 1156.
    for (int i = 0; i < studioButtonCount; ++i)
        studioButtons[(size_t) i].setBounds (28 + 228 * i, 302, 216, 30);
    matchTab.setBounds (380, 917, 110, 30);
    toneTab.setBounds (500, 917, 80, 30);
    if (s == 3 && ! amp)
        learnButton.setBounds (822, 254, 310, 36);
    else
        learnButton.setBounds (48, 645, 210, 48);
    clearMatchButton.setBounds (278, 645, 180, 48);
    cancelButton.setBounds (478, 645, 100, 48);
    // The effects page needs more height, so in section 2 the bottom area moves down by 64. The
    // same shift is built into the gate toggle below, into rowY in layoutKnobRow and into y0 in
    // paint, and all of them have to change together.
    statusLine.setBounds (28, s == 2 ? 942 : 878, 1120, 24);
    gateToggle.button.setBounds (350, s == 2 ? 828 : 764, 200, 28);
    transpose.slider.setBounds (550, 254, 245, 34);
    ampToggle.button.setBounds (954, 124, 170, 25);
    cabinetToggle.button.setBounds (638, 196, 192, 28);
    valveBox.box.setBounds (850, 192, 282, 32);
    micStudio.setBounds (40, 376, 1092, 338);
    micPad.setBounds (304, 426, 572, 288);
    outputEqView.setBounds (398, 357, 720, 71);
    for (int i = 0; i < faderCount; ++i)
        faders[(size_t) i].slider.setBounds (94 + 100 * i, 451, 92, 194);
    resetEqButton.setBounds (566, 654, 48, 48);
    pedalViewport.setBounds (24, 334, 1132, 390);
    // Each slot takes 274 plus a gap of 12, with no gap after the last. Four slots give 4 * 286 -
    // 12 = 1132, exactly the viewport's width, so nothing scrolls; five give 1418 and do. The
    // height stays 16 below the viewport's, which leaves room for the 12 pixel scroll bar.
    pedalCanvas.setSize (visiblePedalSlots * 286 - 12, 374);
    layoutPedalBoard();
    addSlotButton.setBounds (1096, 155, 36, 36);
    cabBox.box.setBounds (40, 196, 550, 34);
    sourceBox.box.setBounds (822, amp || s == 3 ? 254 : 203, 310, amp || s == 3 ? 36 : 34);

    setupCard.setBounds (220, 170, 740, 470);
    tunerCard.setBounds (400, 220, 380, 300);
    looperCard.setBounds (350, 240, 480, 300);
    effectsCard.setBounds (24, 334, 1132, 466);
    accountCard.setBounds (24, 158, 1132, 596);

    layoutKnobRow();
    // Raised on every layout because the account and setup cards cover the area of this button row
    // when they are open.
    for (auto& b : studioButtons)
        b.toFront (false);
}

// Places the knobs in two steps: first a position for the bottom row and the common knobs, then
// overrides for sections 1 and 3. The overrides must come last, since they move sliders that were
// already placed.
void HarmosineEditor::layoutKnobRow()
{
    const bool amp = cachedAmpMode;
    const int s = section;
    auto place = [this] (int k, int x, int y, int w, int h) { knobs[(size_t) k].slider.setBounds (x, y, w, h); };

    const int rowY = s == 2 ? 875 : 811;
    place (outputKnob, 118, rowY, 206, 42);
    place (gateKnob, 358, rowY, 206, 42);
    // Both knobs use this slot; setSection makes sure that only the one placed here is visible.
    place (amp ? reverbKnob : amountKnob, 598, rowY, 206, 42);
    place (doublerKnob, 838, rowY, 206, 42);

    place (driveKnob, 426, 492, 130, 52);
    place (inputKnob, 600, 492, 130, 52);
    place (linkKnob, 602, 210, 185, 26);
    for (int j = 0; j < 6; ++j)
        place (bassKnob + j, 40 + 180 * j, 622, 150, 54);

    // The equaliser page has a faceplate with its own dark text colour. The colour must be set
    // back for the other pages because the sliders are shared and keep whatever was set last.
    const auto sideText = s == 1 ? faceplateText : juce::Colours::white;
    for (int k : { (int) inputKnob, (int) linkKnob })
        knobs[(size_t) k].slider.setColour (juce::Slider::textBoxTextColourId, sideText);
    if (s == 1)
    {
        place (inputKnob, 62, 679, 280, 28);
        place (linkKnob, 834, 679, 280, 28);
    }

    if (s == 3)
    {
        const bool heavyMetal = isHeavyMetalVoice (amp, cachedAmpModel, cachedAmpVoice);
        std::array<FaceKnob, 9> face;
        // Fills the array with the sliders of the current amp face and returns how many are in
        // use, so only the first n entries may be read.
        const int n = ampFaceKnobs (heavyMetal, face);
        // The knobs are 52 high and start 74 above the lower edge of the band, which leaves 22
        // below them. Taking 26, half the width, off the centre in the loop turns it into a left
        // edge.
        const int top = ampKnobBand (cachedAmpModel, heavyMetal).area.getBottom() - 74;
        for (int i = 0; i < n; ++i)
        {
            face[(size_t) i].slider->setBounds (ampFaceKnobCentreX (i, n) - 26, top, 52, 52);
            face[(size_t) i].slider->getProperties().set ("ampFaceMount", true);
        }
    }
}

//==============================================================================
bool HarmosineEditor::keyPressed (const juce::KeyPress& key)
{
    // Other keys are reported as unused so that they can travel on to the parent. Escape closes
    // the floating cards and is consumed. The effects card is not in the list because it is the
    // content of a page and not an overlay.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    for (auto* card : std::initializer_list<juce::Component*> { &setupCard, &metronomeCard, &accountCard, &tunerCard,
                                                                &looperCard })
        card->setVisible (false);
    tunerTab.setToggleState (false, juce::dontSendNotification);
    looperTab.setToggleState (false, juce::dontSendNotification);
    repaint();
    return true;
}

void HarmosineEditor::takeKeyboardFocus()
{
    // Focus can only be taken by a component that is actually on screen. Becoming visible and
    // being added to a window can happen in either order, so both callbacks below lead here.
    if (isShowing())
        grabKeyboardFocus();
}

void HarmosineEditor::visibilityChanged() { takeKeyboardFocus(); }

void HarmosineEditor::parentHierarchyChanged() { takeKeyboardFocus(); }

//==============================================================================
void HarmosineEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    g.setColour (Palette::text);
    g.setFont (editorFont (21.0f, juce::Font::bold));
    // homeButton spans this text and the one after it, so a click on the name reaches the button.
    g.drawFittedText ("VEVUDURUR", 26, 15, 156, 34, juce::Justification::centredLeft, 1);
    g.setColour (Palette::textMuted);
    g.setFont (editorFont (15.0f));
    g.drawFittedText ("/ STUDIO", 190, 15, 120, 34, juce::Justification::centredLeft, 1);
    g.setFont (editorFont (12.0f));
    // A host tempo above zero means the host is supplying it, and the caption says so; otherwise
    // the plain label is shown.
    g.drawFittedText (processor.hostBpm.load() > 0.0f ? "HOST BPM" : "BPM", 680, 18, 76, 28,
                      juce::Justification::centredRight, 1);
    g.setColour (Palette::outline);
    g.fillRect (0, 64, 1660, 1);

    // From here on the coordinates match those of the children of content, so numbers can be
    // compared directly with resized. This is still the editor's own drawing and lies behind those
    // children.
    g.setOrigin (480, 64);
    const bool amp = cachedAmpMode;
    g.setColour (Palette::text);
    g.setFont (editorFont (30.0f));
    g.drawFittedText (amp ? juce::String ("Amp studio")
                          : songBaseName (songDisplayName (getToneSongName (processor.currentTone.load()))),
                      28, 25, 950, 44, juce::Justification::centredLeft, 1);
    if (! amp)
    {
        g.setColour (Palette::textMuted);
        g.setFont (editorFont (11.0f));
        g.drawFittedText ("PART", 806, 91, 60, 18, juce::Justification::centredLeft, 1);
    }

    // The counterpart of the 64 pixel shift that resized and layoutKnobRow apply to the bottom
    // area in section 2.
    const int y0 = section == 2 ? 64 : 0;
    g.setColour (Palette::outline);
    g.fillRect (24, y0 + 740, 1132, 1);

    if (section == 0)
        paintMatchPanel (g);
    // Indexed by section, so the order and the six entries must be kept. A null text means that
    // the page has no headline here.
    const struct { const char* text; int width; bool bold; } headlines[] {
        { nullptr, 0, false }, { "Graphic EQ", 700, true }, { "Space", 900, false }, { nullptr, 0, false },
        { nullptr, 0, false }, { "Pedalboard", 950, false }
    };
    if (const auto& headline = headlines[section]; headline.text != nullptr)
    {
        g.setColour (Palette::text);
        g.setFont (editorFont (26.0f, headline.bold ? juce::Font::bold : juce::Font::plain));
        g.drawFittedText (headline.text, 40, 155, headline.width, 36, juce::Justification::centredLeft, 1);
    }
    if (section == 1)
        paintEqPage (g);
    else if (section == 3)
        paintAmpPage (g);
    else if (section == 4)
        paintCabinetPage (g);
    if (amp || section == 3)
        paintStudioFaces (g);

    if (! amp)
    {
        // The signal flow strip belongs to song mode only. On the tone page it moves up to y 302,
        // the height at which amp mode has its studio buttons; on the match page it sits at 704.
        const int line = section == 3 ? 302 : 704;
        g.setColour (Palette::outline);
        g.fillRect (28, line, 1124, 1);
        g.setColour (Palette::textMuted.withAlpha (0.75f));
        g.setFont (editorFont (13.0f));
        g.drawFittedText ("SIGNAL FLOW    Guitar / Pedals / Amp / Cabinet / Effects / Output", 40, line + 4, 1080, 24,
                          juce::Justification::centredLeft, 1);
    }

    drawLevelMeter (g, { 28.0f, (float) y0 + 760.0f, 62.0f, 118.0f }, "INPUT", processor.inputPeak.load());
    drawLevelMeter (g, { 1090.0f, (float) y0 + 760.0f, 62.0f, 118.0f }, "OUTPUT", processor.outputPeak.load());

    g.setColour (Palette::text);
    g.setFont (editorFont (13.0f));
    const bool matched = processor.matchValid.load();
    // The captions stand over the four columns of layoutKnobRow, 240 apart from x 118. The second
    // is empty because the gate toggle is placed there and carries its own text. In song mode the
    // third appears only once a match is valid, although its slider is always shown.
    const juce::String captions[] { "Output", {}, amp ? juce::String ("Reverb") : matched ? juce::String ("Match amount") : juce::String(),
                                    "Doubler" };
    for (int k = 0; k < 4; ++k)
        g.drawFittedText (captions[k], 118 + 240 * k, y0 + 766, 190, 24, juce::Justification::centredLeft, 1);

    // The floating cards lift off the page. A rectangle's shadow is drawn with gradients; the
    // path form would blur a whole image on every frame.
    for (auto* card : std::initializer_list<juce::Component*> { &tunerCard, &looperCard })
        if (card->isVisible())
            juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 24, { 0, 6 }).drawForRectangle (g, card->getBounds());
}
