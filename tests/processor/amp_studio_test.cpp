/*
 * Exercises switching between song mode and amp mode, choosing voices and amp models, and swapping
 * pedal slots, down to status texts, counter steps and host gestures. Both tests run a table of
 * cases on the fixture, calling SetUp again for each one so that it starts afresh. In the first,
 * act changes the processor and check inspects it, while a GestureCounter listens. counterAtStart
 * is taken after SetUp, so counted gives the steps of that case alone. The second fills two slots
 * with known values and compares them after the swap.
 */
#include "support/ProcessorFixture.h"

#include "processor/ParameterLayout.h"

#include <array>
#include <functional>

namespace
{
// Counts the change gestures the host would see.
struct GestureCounter : juce::AudioProcessorListener
{
    // The first two are empty because AudioProcessorListener declares them pure virtual. The
    // gesture callbacks have default bodies and are overridden to count.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
    int begun = 0, ended = 0;
};

// The order gives field index f its meaning in the slot arrays below, and the 9 in the loops is
// the length of this list.
const char* const slotFields[] { "Type", "On", "Drive", "Level", "Tone", "Tight", "Compression", "Attack", "Position" };
} // namespace

class AmpStudio : public ProcessorFixture
{
public:
    // The case tables below act on the fixture through lambdas.
    using ProcessorFixture::processor;
    using ProcessorFixture::setPlain;
    float value (const char* id) const { return processor->getParameterValue (id); }
    int counted() const { return processor->calibrationCounter.load() - counterAtStart; }
    juce::String snapshotText() const { return juce::JSON::toString (processor->createSoundSnapshot(), true); }

    // Gives the first two pedal slots different values in every field (slot 0 below a half,
    // slot 1 above) and returns them as the parameters hold them.
    std::array<std::array<float, 9>, 2> fillFirstTwoSlots()
    {
        std::array<std::array<float, 9>, 2> held {};
        for (int slot = 0; slot < 2; ++slot)
            for (int f = 0; f < 9; ++f)
            {
                auto* parameter = processor->parameters.getParameter (pedalSlotParameterId (slot, slotFields[f]));
                // Slot 0 gets 1/20 to 9/20, so 0.05 to 0.45, and slot 1 gets 11/20 to 19/20, so
                // 0.55 to 0.95. A switch therefore ends up off in one slot and on in the other.
                parameter->setValueNotifyingHost ((float) (slot * 10 + f + 1) / 20.0f);
                // Read back because a parameter with steps may snap to one, so the number written
                // is not always the number held.
                held[(size_t) slot][(size_t) f] = parameter->getValue();
            }
        return held;
    }

    float normalised (int slot, int field) const
    {
        return processor->parameters.getParameter (pedalSlotParameterId (slot, slotFields[field]))->getValue();
    }

    int counterAtStart = 0;
};

TEST_F (AmpStudio, EdgeCases)
{
    struct Case
    {
        const char* name;
        std::function<void (AmpStudio&)> act;
        std::function<void (AmpStudio&, const GestureCounter&)> check;
    };
    const std::vector<Case> cases {
        { "entering while a capture is armed is refused",
          [] (AmpStudio& t) { t.processor->learnState.exchange (1); t.setPlain ("drive", 0.31f);
                              EXPECT_FALSE (t.processor->setAmpMode (true)); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_FALSE (t.processor->ampMode.load());
              EXPECT_NEAR (t.value ("drive"), 0.31f, 1e-3f);
              EXPECT_EQ (t.counted(), 0);
          } },
        { "the first entry loads the clean voice and empties the status",
          [] (AmpStudio& t) { t.processor->setStatusText ("before"); EXPECT_TRUE (t.processor->setAmpMode (true)); },
          [] (AmpStudio& t, const GestureCounter& gestures) {
              EXPECT_TRUE (t.processor->ampMode.load());
              EXPECT_EQ (t.processor->ampVoice.load(), 0);
              EXPECT_EQ (t.value ("amp"), 0.0f);
              EXPECT_EQ (t.value ("cab"), 0.0f);
              EXPECT_NEAR (t.value ("drive"), 0.25f, 1e-3f);
              EXPECT_NEAR (t.value ("reverb"), 0.08f, 1e-3f);
              EXPECT_EQ (t.value ("reverbOn"), 1.0f);
              EXPECT_EQ (t.processor->getStatusText(), "");
              EXPECT_EQ (gestures.begun, 0); // voices write without gestures
          } },
        { "entering twice takes no second snapshot",
          [] (AmpStudio& t) { t.setPlain ("drive", 0.41f); t.processor->setAmpMode (true); t.setPlain ("drive", 0.9f);
                              // If the second entry took a snapshot, 0.9 would be remembered as
                              // the song sound and leaving would bring back 0.9 instead of 0.41.
                              EXPECT_TRUE (t.processor->setAmpMode (true)); t.processor->setAmpMode (false); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_NEAR (t.value ("drive"), 0.41f, 1e-3f);
              EXPECT_EQ (t.counted(), 3); // enter, its voice, leave
          } },
        { "leaving and entering again restores the amp sound exactly",
          [] (AmpStudio& t) {
              t.processor->setAmpMode (true);
              // The voice comes before the two edits because it writes its own rig and would
              // replace them.
              t.processor->setAmpVoice (2);
              t.setPlain ("drive", 0.123f);
              t.setPlain ("micALevel", -7.5f);
              const auto left = t.snapshotText();
              t.processor->setAmpMode (false);
              t.setPlain ("drive", 0.9f);
              t.processor->setAmpMode (true);
              EXPECT_EQ (t.snapshotText(), left);
          },
          [] (AmpStudio& t, const GestureCounter&) { EXPECT_EQ (t.processor->getStatusText(), ""); } },
        { "leaving names the song mode and re-installs the tone's profile",
          [] (AmpStudio& t) { t.processor->setAmpMode (true); t.processor->setAmpMode (false); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_FALSE (t.processor->ampMode.load());
              EXPECT_EQ (t.processor->getStatusText(), "Song mode. Choose a tone or learn your guitar.");
              EXPECT_EQ (t.processor->getReferenceCurve().name, getToneName (t.processor->currentTone.load()));
              // Without a cached performance no re-apply may be requested. The next case sets the
              // flag and expects the opposite.
              EXPECT_FALSE (t.processor->applyCachedRequested.load());
          } },
        { "leaving with a cached performance asks to re-apply it",
          [] (AmpStudio& t) { t.processor->setAmpMode (true); t.processor->cachedPerformanceAvailable.exchange (true);
                              t.processor->setAmpMode (false); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_EQ (t.processor->getStatusText(), "Song mode. Reapplying your session calibration...");
              EXPECT_TRUE (t.processor->applyCachedRequested.load());
          } },
        { "leaving without a stored song sound selects the current tone",
          [] (AmpStudio& t) {
              const auto tone = juce::String (t.processor->currentTone.load());
              // The state says amp mode but holds no song sound, so leaving has nothing to restore
              // and must load the current tone instead.
              const juce::String state = R"({"tone": )" + tone + R"(, "ampMode": true, "parameters": {"drive": 0.05}})";
              t.processor->setStateInformation (state.toRawUTF8(), (int) state.getNumBytesAsUTF8());
              // Proves that the state was read. Without it, a drive that was never 0.05 would make
              // the later check meaningless. A failure ends just this lambda, and check still
              // runs.
              ASSERT_NEAR (t.value ("drive"), 0.05f, 1e-3f);
              t.processor->setAmpMode (false);
          },
          [] (AmpStudio& t, const GestureCounter&) {
              // Copied before selectTone writes drive again. If choosing the same tone gives the
              // same drive, leaving had already loaded it. The later check against 0.1 rules out
              // that 0.05 stayed through both.
              const float left = t.value ("drive");
              EXPECT_EQ (t.processor->getStatusText(), "Song mode. Choose a tone or learn your guitar.");
              t.processor->selectTone (t.processor->currentTone.load());
              EXPECT_NEAR (left, t.value ("drive"), 1e-3f);
              EXPECT_GT (left, 0.1f);
          } },
        { "voice 9 loads voice 4",
          [] (AmpStudio& t) { t.processor->setAmpMode (true); t.setPlain ("cleanGain", 20); t.processor->setAmpVoice (9); },
          [] (AmpStudio& t, const GestureCounter&) {
              // A voice number past the end is clamped to 4, and voice 4 selects amp 3, so voice
              // and amp numbers are not interchangeable.
              EXPECT_EQ (t.processor->ampVoice.load(), 4);
              EXPECT_EQ (t.value ("amp"), 3.0f);
              EXPECT_NEAR (t.value ("drive"), 0.72f, 1e-3f);
              EXPECT_EQ (t.value ("cleanGain"), 0.0f);
              EXPECT_FALSE (t.processor->matchValid.load());
              EXPECT_EQ (t.processor->getStatusText(), "Heavy Metal loaded.");
          } },
        { "song mode ignores voices",
          [] (AmpStudio& t) { t.setPlain ("drive", 0.33f); t.processor->setStatusText ("kept"); t.processor->setAmpVoice (3); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_NEAR (t.value ("drive"), 0.33f, 1e-3f);
              EXPECT_EQ (t.processor->ampVoice.load(), 0);
              EXPECT_EQ (t.processor->getStatusText(), "kept");
          } },
        { "model 101 is the heavy metal voice on amp 3, in one gesture",
          [] (AmpStudio& t) { t.processor->setAmpMode (true); t.processor->selectAmpModel (101); },
          [] (AmpStudio& t, const GestureCounter& gestures) {
              // 101 is not an amp number: it stands for amp 3 together with voice 4. Drive tells
              // this apart from setAmpVoice (4): it stays at the clean voice's 0.25, where loading
              // the voice would give 0.72.
              EXPECT_EQ (t.value ("amp"), 3.0f);
              EXPECT_EQ (t.processor->ampVoice.load(), 4);
              EXPECT_NEAR (t.value ("drive"), 0.25f, 1e-3f); // the voice's rig is not loaded
              EXPECT_EQ (t.processor->getStatusText(), "Heavy Metal selected.");
              EXPECT_EQ (gestures.begun, 1);
              EXPECT_EQ (gestures.ended, 1);
          } },
        { "model 8 is the synth, voice 3",
          [] (AmpStudio& t) { t.processor->setAmpMode (true); t.processor->selectAmpModel (8); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_EQ (t.value ("amp"), 8.0f);
              EXPECT_EQ (t.processor->ampVoice.load(), 3);
              EXPECT_EQ (t.processor->getStatusText(), "Guitar synth selected.");
          } },
        { "models are clamped by the parameter, and song mode keeps the voice",
          [] (AmpStudio& t) { t.processor->selectAmpModel (-5); },
          [] (AmpStudio& t, const GestureCounter&) {
              EXPECT_EQ (t.value ("amp"), 0.0f);
              EXPECT_EQ (t.processor->ampVoice.load(), 0);
              EXPECT_EQ (t.processor->getStatusText(), "Clean tube selected.");
              EXPECT_EQ (t.counted(), 1);
          } },
        { "a model while learning is refused",
          [] (AmpStudio& t) { t.setPlain ("amp", 4); t.processor->learnState.exchange (2); t.processor->selectAmpModel (7); },
          [] (AmpStudio& t, const GestureCounter& gestures) {
              EXPECT_EQ (t.value ("amp"), 4.0f);
              EXPECT_EQ (gestures.begun, 0);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        counterAtStart = processor->calibrationCounter.load();
        GestureCounter gestures;
        processor->juce::AudioProcessor::addListener (&gestures);
        c.act (*this);
        c.check (*this, gestures);
        // gestures is local to the loop body and the processor keeps just a pointer to it, so it
        // must be removed before the body ends.
        processor->juce::AudioProcessor::removeListener (&gestures);
    }
}

TEST_F (AmpStudio, SwapsExchangeAllNineFieldsOfTwoSlots)
{
    struct Case
    {
        bool ampStudio;
        int a, b;
        bool swapped;
    };
    // Two valid swaps, one in each direction, then the calls that must do nothing: slots 12 and -1
    // lie outside the range, 3 with 3 is the same slot, and the last case is not in amp mode.
    for (const auto& c : { Case { true, 0, 1, true }, Case { true, 1, 0, true }, Case { true, 0, 12, false },
                           Case { true, -1, 0, false }, Case { true, 3, 3, false }, Case { false, 0, 1, false } })
    {
        SetUp();
        // Entering amp mode loads a voice, so it has to come before the slots are filled, or it
        // could overwrite them.
        if (c.ampStudio)
            processor->setAmpMode (true);
        const auto held = fillFirstTwoSlots();
        const auto counter = processor->calibrationCounter.load();
        processor->setStatusText ("kept");
        GestureCounter gestures;
        processor->juce::AudioProcessor::addListener (&gestures);
        processor->swapPedalSlots (c.a, c.b);
        processor->juce::AudioProcessor::removeListener (&gestures);

        for (int f = 0; f < 9; ++f)
        {
            // Equal values would hide a swap that never happened, so the two slots must differ in
            // every field.
            ASSERT_NE (held[0][(size_t) f], held[1][(size_t) f]) << slotFields[f];
            // After a swap slot 0 must hold what slot 1 held, and otherwise its own value. The
            // comparison can be exact because both sides are normalised values read from the
            // parameters.
            EXPECT_EQ (normalised (0, f), held[c.swapped ? 1 : 0][(size_t) f]) << c.a << "," << c.b << " " << slotFields[f];
            EXPECT_EQ (normalised (1, f), held[c.swapped ? 0 : 1][(size_t) f]) << c.a << "," << c.b << " " << slotFields[f];
        }
        // One gesture per field and slot: 9 x 2 = 18. A refused swap opens none.
        EXPECT_EQ (gestures.begun, c.swapped ? 18 : 0);
        EXPECT_EQ (gestures.ended, gestures.begun);
        // Unlike choosing a voice or a model, a swap does not move the counter.
        EXPECT_EQ (processor->calibrationCounter.load(), counter);
        EXPECT_EQ (processor->getStatusText(), "kept");
    }
}
