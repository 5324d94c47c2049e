#pragma once

#include "editor/GestureSafeSlider.h"
#include "editor/ToolCard.h"
#include "editor/cards/AccountCard.h"
#include "editor/cards/PitchDetector.h"
#include "editor/cards/EffectsCard.h"
#include "editor/cards/LooperCard.h"
#include "editor/cards/SetupCard.h"
#include "editor/cards/TunerCard.h"
#include "editor/looks/EditorLooks.h"
#include "editor/views/CurvePath.h"
#include "editor/views/LibrarySidebar.h"
#include "editor/views/MetronomeButton.h"
#include "editor/views/MicCabinetEditor.h"
#include "editor/views/OutputEQView.h"
#include "editor/views/SongBrowser.h"
#include "processor/HarmosineProcessor.h"

#include <array>
#include <memory>
#include <vector>

// The whole user interface at its design size of 1660 x 1040: header, library sidebar and
// the content area with its six sections (0 Match, 1 EQ, 2 Effects, 3 Amp, 4 Cabinet,
// 5 Pedals). Song mode shows sections 0 and 3, the amp studio 1 to 5. The editor polls the
// processor on its timer and never waits for the audio or analysis thread.
class HarmosineEditor : public juce::AudioProcessorEditor,
                        public juce::Timer
{
public:
    using CardButtonLook = editorLooks::CardButtonLook;
    using CircularLearnLook = editorLooks::CircularLearnLook;
    using PlayerSliderLook = editorLooks::PlayerSliderLook;
    using HardwareLook = editorLooks::HardwareLook;
    using ImageKnobLook = editorLooks::ImageKnobLook;
    using EQFaderLook = editorLooks::EQFaderLook;
    using EQResetLook = editorLooks::EQResetLook;
    using InvisibleSwitchLook = editorLooks::InvisibleSwitchLook;
    using MeterLook = editorLooks::MeterLook;
    using SongPickerLook = editorLooks::SongPickerLook;
    using SetupCard = editorCards::SetupCard;
    using TunerCard = editorCards::TunerCard;
    using LooperCard = editorCards::LooperCard;
    using EffectsCard = editorCards::EffectsCard;
    using AccountCard = editorCards::AccountCard;

    // The pedal board's scrolling canvas; the editor paints the board on it.
    class PedalCanvas : public juce::Component
    {
    public:
        PedalCanvas() { setTitle ("Scrollable pedalboard"); }
        void paint (juce::Graphics&) override;

        HarmosineEditor* owner = nullptr; // set once by the editor that owns the canvas
    };

    explicit HarmosineEditor (HarmosineProcessor&);
    ~HarmosineEditor() override;

    static constexpr int knobCount = 18;
    static constexpr int faderCount = 10;
    static constexpr int studioButtonCount = 5;
    static constexpr int pedalPositions = 12;
    // The parameter each knob of the knob row is bound to, in row order.
    static const std::array<const char*, knobCount> knobParameters;
    static const std::array<const char*, faderCount> faderParameters;
    enum Knob { driveKnob, inputKnob, outputKnob, gateKnob, amountKnob, linkKnob, doublerKnob, delayKnob, reverbKnob,
                timeKnob, pedalDriveKnob, pedalLevelKnob, bassKnob, middleKnob, trebleKnob, presenceKnob,
                resonanceKnob, masterKnob };

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    void setSection (int newSection);
    void resetToAmpSection (bool skip = false);
    void timerCallback() override;

    void openSetupGuide();
    void checkFirstRunGuide();
    void showRouting();
    void applyTypedTempo();
    void stepTempo (int step);
    void toggleCard (juce::Component& card, juce::Button& tab);
    void stepAmpModel (int step);
    // The one way the editor chooses a song tone: leaves the amp studio first, then shows the
    // tone's amp section.
    void chooseTone (int tone);
    int visiblePedalSlotCount() const;

    // The routing menu's items, built as showRouting shows them (exposed for the menu's
    // result handler and its checks).
    juce::PopupMenu buildRoutingMenu() const;
    void applyRoutingChoice (int result);

    void refreshAmpChoices();

    // The song side: the browser of "Browse tones", the song list it shares with the sidebar,
    // and the Match section's graph and meters (drawn by paint).
    void showSongMenu();
    int songIndexOfTone (int tone) const;
    void drawMatchDisplay (juce::Graphics&, juce::Rectangle<float> area);
    void drawSpectrumView (juce::Graphics&, juce::Rectangle<float> area);
    void drawLevelMeter (juce::Graphics&, juce::Rectangle<float> area, const juce::String& label, float peak);
    std::vector<juce::String> songNames;
    std::vector<std::vector<int>> songGroups;
    SongBrowserMemory browserMemory;
    juce::Component::SafePointer<SongBrowser> songBrowser; // the open browser, if any
    struct MatchPaths
    {
        CurvePath correction, rightCorrection, reference, live, liveFill;
    } matchPaths;
    // The host's tempo when it supplies one, else "globalBpm".
    double effectiveBpm() const;
    bool isBusy() const { return processor.learnState.load() != 0; }
    bool ampModeShown() const { return cachedAmpMode; }

    // The amp page (EditorAmpPage.cpp).
    struct FaceKnob
    {
        juce::Slider* slider = nullptr;
        const char* caption = "";
    };
    // The knobs on the amp face in drawing order; returns their count (9 or 7).
    int ampFaceKnobs (bool heavyMetal, std::array<FaceKnob, 9>& out);
    void paintAmpPage (juce::Graphics&);
    void paintStudioFaces (juce::Graphics&);
    // The part box lists the current song's parts and follows the current tone (EditorSongParts.cpp).
    void refreshPartChoices();

    //==============================================================================
    HarmosineProcessor& processor;

    // Looks come first so that they outlive every component that draws with them.
    juce::LookAndFeel_V4 baseLook;
    CardButtonLook cardButtonLook;
    SongPickerLook songPickerLook;
    CircularLearnLook learnLook;
    PlayerSliderLook playerSliderLook;
    EQFaderLook faderLook;
    EQResetLook resetLook;
    HardwareLook hardwareLook;
    ImageKnobLook pedalKnobLook;
    std::array<ImageKnobLook, 12> ampKnobLooks;
    InvisibleSwitchLook invisibleSwitchLook;
    MeterLook meterLook;

    // Editor state beside the controls.
    int section = 0;
    bool cachedAmpMode = false;
    int cachedAmpVoice = -1, cachedAmpModel = -1, cachedPedalType = -1;
    int visiblePedalSlots = 4;
    ProfileCurve referenceCurve, liveCurve;
    std::array<float, 2 * profileBandCount> matchEqDisplay {};
    std::array<float, profileBandCount> liveDisplay {};
    bool learnArmed = false;
    bool ampPage = false;
    bool firstRunDone = false;

    // Cards.
    SetupCard setupCard;
    TunerCard tunerCard;
    LooperCard looperCard;
    EffectsCard effectsCard;
    AccountCard accountCard;
    ToolCard metronomeCard;

    juce::Component content;
    LibrarySidebar sidebar { *this };

    struct KnobGroup
    {
        GestureSafeSlider slider;
        juce::Label label;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };
    struct ComboGroup
    {
        juce::ComboBox box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };
    struct ToggleGroup
    {
        juce::ToggleButton button;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    };

    // Header and sidebar-area controls (children of the editor).
    juce::TextButton homeButton { "Vevudurur" };
    juce::Label tempoLabel;
    juce::TextButton tempoDown { "-" }, tempoUp { "+" };
    editorViews::MetronomeButton metronomeButton;
    juce::TextButton tunerTab { "Tuner" }, looperTab { "Looper" }, routingButton { "Routing" }, accountButton { "Account" };
    juce::TextButton chooseSongButton { "Browse tones" };

    // Metronome options (children of the metronome card).
    ToggleGroup metronomeOn;
    juce::Label beatsCaption;
    ComboGroup metronomeBeats, metronomeUnit;
    ToggleGroup metronomeAccent;

    // Content controls.
    juce::TextButton songTonesButton { "Song tones" }, ampStudioButton { "Amp Studio" };
    juce::ComboBox partBox, presetBox;
    juce::TextButton savePresetButton { "Save preset..." };
    juce::TextButton favouriteStar;
    juce::ComboBox ampModelBox;
    juce::TextButton previousAmp { "<" }, nextAmp { ">" };
    std::array<juce::TextButton, studioButtonCount> studioButtons;
    static const std::array<int, studioButtonCount> studioSections;
    juce::TextButton matchTab { "EQ Match" }, toneTab { "Tone" };
    juce::TextButton learnButton { "Learn my guitar" }, clearMatchButton { "Clear calibration" }, cancelButton { "Cancel" };
    juce::Label statusLine;
    ToggleGroup gateToggle, ampToggle, cabinetToggle;
    KnobGroup transpose, tightKnob, ampOutputKnob;
    ComboGroup valveBox;
    hsAudio::MicCabinetEditor micStudio { processor.parameters };
    hsAudio::MicPositionPad micPad { processor.parameters };
    OutputEQView outputEqView { processor.parameters };
    std::array<KnobGroup, faderCount> faders;
    juce::TextButton resetEqButton;
    juce::Viewport pedalViewport;
    PedalCanvas pedalCanvas;
    juce::TextButton addSlotButton { "+" };
    std::array<KnobGroup, knobCount> knobs;
    ComboGroup cabBox, sourceBox, outputModeBox;

    // The pedal board's controls, one group per slot position; position 0 is slot 1, whose
    // type box is the combo row's "pedal" box.
    struct PedalSlotGroup
    {
        ComboGroup type;
        std::array<KnobGroup, 3> knobs;
        juce::TextButton footswitch;
        int boundType = -1, boundKnobs = 0;
    };
    struct MoveButtons
    {
        juce::TextButton earlier { "<" }, later { ">" };
    };
    std::array<PedalSlotGroup, pedalPositions> pedalSlots;
    std::array<MoveButtons, pedalPositions> moveButtons;

    // Binds every slot's knobs to its current pedal type (only slots whose type changed).
    void configurePedal();
    // Marks the knobs of switched-off pedals.
    void refreshPedalSlots();
    // The box of a slot's pedal picture, in content coordinates.
    juce::Rectangle<int> pedalFaceBounds (int position) const;
    // The board's panels, pedal pictures, knob captions and lamps, in content coordinates.
    void paintPedalBoard (juce::Graphics&);
    std::array<juce::Image, 7> scaledPedalFaces; // each picture at the size it was last drawn

    // Amp presets (EditorPresets.cpp): the preset box lists the default folder's files.
    juce::Array<juce::File> presetFiles;
    void refreshPresetChoices();
    void showSavePresetDialog();
    void loadSelectedPreset();

    // The tuner step (EditorTuner.cpp): the newest input through the detector, smoothed per tick.
    void updateTuner();
    std::vector<float> tunerSamples = std::vector<float> (4096);
    editorCards::PitchDetector pitchDetector;
    float smoothedNote = -1.0f; // fractional MIDI note; -1 without a note
    int tunerMisses = 0;        // ticks in a row without a confident pitch

private:
    void paintNameplate (juce::Graphics&, int ampIndex, bool heavyMetal, bool powered);
    void paintMatchPanel (juce::Graphics&);
    juce::Image ampPicture; // the amp page's backdrop, face and nameplate, composed once
    int ampPictureKey = -1; // the face and power state it shows
    int partBoxTone = -1;   // the tone the part box was last filled for

    void buildLooks();
    void buildCards();
    void buildEqPage();
    void buildKnobRow();
    void buildComboRow();
    void buildHeader();
    void buildContentControls();
    void buildMetronomeCard();
    void installHandlers();
    void moveIntoContent();

    // What lies under the EQ page's controls (its faceplate, captions and scales) and the
    // cabinet page's heading, stage and notice.
    void paintEqPage (juce::Graphics&);
    void paintCabinetPage (juce::Graphics&);
    // The EQ faceplate never changes: painted once per pixel density and kept.
    juce::Image eqFaceplate;
    float eqFaceplateDensity = 0.0f;

    void buildPedalBoard();
    void layoutPedalBoard();
    void showPedalBoard (bool shown);
    void enablePedalBoard (bool busy);
    void layoutKnobRow();
    void applyAmpKnobLook (int lookIndex);
    void updateStatusLine();
    void updateControlStates (bool busy);
    bool detectChanges();
    void refreshGateText();
    void refreshTempoLabel();

    float parameterValue (const char* id) const { return processor.getParameterValue (id); }
    // One host-visible edit: begin, set, end.
    void writeParameter (const juce::String& id, float plainValue);

    juce::RangedAudioParameter* parameter (const juce::String& id) const { return processor.parameters.getParameter (id); }
    void bind (KnobGroup&, const juce::String& id);
    void bind (ComboGroup&, const juce::String& id);
    void bind (ToggleGroup&, const juce::String& id);

    void takeKeyboardFocus();
    void dismissFloatingWindows();
    static void clearLooks (juce::Component& root);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmosineEditor)
};
