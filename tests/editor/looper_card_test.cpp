/*
 * Presses the looper card's buttons and compares its text, colours, button states and progress bar
 * with a table of expected steps, then checks the metronome controls against the parameters they
 * drive. Looper time passes only when play() pushes blocks through processBlock, so loop length
 * and position follow from the seconds played. tick() then refreshes the editor before the card is
 * read. One test writes the processor's published looper values directly, to reach a state that no
 * button press produces.
 */
#include "support/EditorFixture.h"

#include "editor/Palette.h"

#include <cmath>

// The looper card and the metronome controls, driven from the editor with audio running
// through the processor as the audio device would run it.
class LooperCardTest : public EditorFixture
{
protected:
    // At this rate a block of 480 samples lasts exactly 10 ms, so every duration in the step table
    // is a whole number of blocks: 0.6 s is 60 blocks, 0.02 s is 2.
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 480;

    // Plays the given seconds of a quiet tone through the processor, one block at a time.
    void play (double seconds)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        // Rounding keeps a floating-point result just below a whole number from losing a block.
        // Zero seconds runs no block at all.
        for (int b = 0; b < (int) std::lround (seconds * rate / blockSize); ++b)
        {
            // The phase counts samples over the whole call, so the tone has no jump between
            // blocks; the next call starts again from phase zero.
            for (int i = 0; i < blockSize; ++i)
                block.setSample (0, i, 0.1f * (float) std::sin (0.05 * (double) (b * blockSize + i)));
            // Both channels are filled again for each block, because processBlock leaves its
            // output in the same buffer.
            block.copyFrom (1, 0, block, 0, 0, blockSize);
            processor.processBlock (block, midi);
        }
    }

    editorCards::LooperCard& card() { return editor->looperCard; }
    // The pixel lies at the left end of the bar, where even the stub of an empty bar is painted.
    juce::Colour barColour() { return card().createComponentSnapshot (card().getLocalBounds(), true, 1.0f).getPixelAt (26, 110); }
};

TEST_F (LooperCardTest, TransportReachesTheLooperAndTheCardShowsItsState)
{
    processor.prepareToPlay (rate, blockSize);
    click (editor->looperTab);
    ASSERT_TRUE (card().isVisible());

    struct Step
    {
        juce::Button* press; // nothing: the card as it starts
        double seconds;      // of audio after the press
        const char* word;
        juce::Colour colour;
        const char* time;
        float progress;
        const char* recordText;
        bool recordOn, playOn, playEnabled, stopEnabled, clearEnabled;
    };
    auto& c = card();
    // While recording, progress is a share of the 60 s capacity: 0.6 / 60 = 0.01. Once the loop is
    // closed it is the position within the 0.6 s loop: 0.2 s gives 1/3, another 0.2 s of
    // overdubbing 2/3. Stopping goes back to the start, so 0.1 s after Play gives 1/6.
    const Step steps[] {
        { nullptr, 0.0, "EMPTY", Palette::textMuted, "0.0 s", 0.0f, "Record", false, false, false, false, false },
        { &c.recordButton, 0.6, "RECORDING", Palette::alert, "0.6 s", 0.6f / 60.0f, "Close loop", true, false, true, true, true },
        { &c.recordButton, 0.2, "PLAYING", Palette::accent, "0.6 s", 1.0f / 3.0f, "Overdub", false, true, true, true, true },
        { &c.recordButton, 0.2, "OVERDUBBING", Palette::warm, "0.6 s", 2.0f / 3.0f, "End overdub", true, false, true, true, true },
        { &c.stopButton, 0.1, "STOPPED", Palette::textMuted, "0.6 s", 0.0f, "Overdub", false, false, true, false, true },
        { &c.playButton, 0.1, "PLAYING", Palette::accent, "0.6 s", 1.0f / 6.0f, "Overdub", false, true, true, true, true },
        { &c.clearButton, 0.02, "EMPTY", Palette::textMuted, "0.0 s", 0.0f, "Record", false, false, false, false, false },
    };
    // The steps build on each other: each press acts on the state that the step before left
    // behind.
    for (const auto& s : steps)
    {
        if (s.press != nullptr)
            click (*s.press);
        play (s.seconds);
        tick();
        const auto shown = c.display();
        EXPECT_EQ (shown.word, s.word);
        EXPECT_EQ (shown.colour, s.colour) << s.word;
        EXPECT_EQ (shown.time, s.time) << s.word;
        // The tolerance is half of the 0.01 expected in the recording step, so a bar stuck at zero
        // still fails there.
        EXPECT_NEAR (shown.progress, s.progress, 0.005f) << s.word;
        EXPECT_EQ (barColour(), s.colour) << s.word << ": the bar, at least its stub, in the state's colour";
        EXPECT_EQ (c.recordButton.getButtonText(), s.recordText) << s.word;
        EXPECT_EQ (c.recordButton.getToggleState(), s.recordOn) << s.word;
        EXPECT_EQ (c.playButton.getToggleState(), s.playOn) << s.word;
        EXPECT_EQ (c.playButton.isEnabled(), s.playEnabled) << s.word;
        EXPECT_EQ (c.stopButton.isEnabled(), s.stopEnabled) << s.word;
        EXPECT_EQ (c.clearButton.isEnabled(), s.clearEnabled) << s.word;
        if (s.recordOn)
            EXPECT_EQ (c.recordButton.findColour (juce::TextButton::buttonOnColourId), s.colour) << s.word;
    }
}

TEST_F (LooperCardTest, TheTimeCountsAt48kHzUntilTheProcessorIsPrepared)
{
    EXPECT_EQ (card().display().time, "0.0 s");
    // A loop length published before any prepare (nothing can record one) still reads as
    // seconds at 48 kHz, never as a division by an unknown rate.
    processor.looperLength.store (96000);
    // With state 4 the card shows the loop's length, 96000 / 48000 = 2.0 s; with state 1, below,
    // it shows the position, 24000 / 48000 = 0.5 s.
    processor.looperState.store (4);
    EXPECT_EQ (card().display().time, "2.0 s");
    EXPECT_EQ (card().display().progress, 0.0f);
    processor.looperState.store (1);
    processor.looperPosition.store (24000);
    EXPECT_EQ (card().display().time, "0.5 s");
    EXPECT_NEAR (card().display().progress, 0.5f, 1.0e-6f) << "against the one-second floor of an empty capacity";
}

TEST_F (LooperCardTest, MetronomeControlsReachTheirParametersAndTheButtonShowsIt)
{
    // Samples one pixel on the side where the weight should be, x 22 for on and x 11 for off, so
    // the check covers its place as well as its colour.
    auto pendulumWeight = [this] (bool on)
    {
        auto& b = editor->metronomeButton;
        const auto image = b.createComponentSnapshot (b.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (on ? 22 : 11, 9);
    };
    EXPECT_EQ (pendulumWeight (false), Palette::textMuted) << "the weight at the top left while off";

    click (editor->metronomeButton);
    ASSERT_TRUE (editor->metronomeCard.isVisible());
    click (editor->metronomeOn.button);
    EXPECT_GT (value ("metronomeOn"), 0.5f);
    click (editor->metronomeAccent.button);
    EXPECT_GT (value ("metronomeAccent"), 0.5f);

    struct BoxCase
    {
        juce::ComboBox* box;
        int id;
        const char* parameterId;
        float expected;
    };
    // The beats items use the number of beats as their id. The unit ids start at 1, since a
    // ComboBox keeps 0 for no selection, while the parameter counts from 0: id 3 gives 2.
    const BoxCase boxes[] { { &editor->metronomeBeats.box, 7, "metronomeBeats", 7.0f },
                            { &editor->metronomeBeats.box, 16, "metronomeBeats", 16.0f },
                            { &editor->metronomeUnit.box, 3, "metronomeUnit", 2.0f },
                            { &editor->metronomeUnit.box, 1, "metronomeUnit", 0.0f } };
    for (const auto& c : boxes)
    {
        // The synchronous notification runs the box's change handler before the call returns, so
        // the parameter can be read on the next line.
        c.box->setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (value (c.parameterId), c.expected) << c.parameterId << " item " << c.id;
    }

    tick();
    EXPECT_EQ (pendulumWeight (true), Palette::accent) << "the weight swings to the top right while on";
}
