#pragma once

#include "engine/RigSettings.h"
#include "engine/analysis/MatchEqTable.h"
#include "engine/analysis/ProfileAnalyser.h"

#include <atomic>
#include <memory>

// What the Learn button, its progress ring and the capture time show, read in one call.
struct LearnDisplay
{
    int state = 0;                // the learn state: 0 idle, 1 armed, 2 capturing, 3 to 5 analysing
    float progress = 0.0f;        // 1 once a match is published
    float stability = 0.0f;       // steadiness of the running capture, 0..1
    float capturedSeconds = 0.0f; // of the running or last capture
    bool matchValid = false, cachedPerformance = false;
};

// The match style of the "matchStyle" parameter: full (1) above one half, gentle (0) otherwise.
int matchStyleFor (float matchStyleParameter) noexcept;

// The 40-band match of a live curve to a reference: linked from the linked rows, left from the
// left rows, right from the right rows.
MatchEqTable designMatchTable (const ProfileCurve& reference, const ProfileCurve& live, double sampleRate, int style);

// Some references were taken after the tone equaliser (and the graphic equaliser), so the
// learned curve of those tones gets the same equalisers before it is matched.
ProfileCurve correctCaptureCurve (const ProfileCurve& curve, const juce::String& resourceId, const RigSettings& settings,
                                  double sampleRate);

// The next steadiness of a running capture from its newest and previous preview curves.
float nextCaptureStability (const ProfileCurve& fresh, const ProfileCurve& previous, int capturedSamples,
                            double sampleRate, float stability) noexcept;

// What the analysis thread keeps of a running capture between previews: the frames analysed
// so far, so that each preview transforms only the new ones.
class LivePreview
{
public:
    // Allocates: analysis thread, before the first preview at this rate.
    void prepare (double sampleRate);

    // Forgets the capture (a new one starts from its first sample).
    void reset() noexcept;

    // Whether a preview is due at this many captured samples: 8,192 at least, and 4,096 (or a
    // quarter-second, if longer) past the last preview. A count below the last one is a new
    // capture, which starts over.
    bool isDue (int capturedSamples) noexcept;

    // The curve "Live input" of the first capturedSamples samples.
    ProfileCurve analyse (const juce::AudioBuffer<float>& capture, int capturedSamples);

private:
    double sampleRate = 0.0;
    int lastCount = 0;
    std::unique_ptr<ProfileFrameAnalyser> frames;
};

// Marks a processor command's own parameter writes, so that the audio thread does not take
// them for the player turning a knob. A command holds a Scope while it writes; the audio
// thread calls beforeSnapshot, takes its settings snapshot, then asks ownWrites.
class CommandWrites
{
public:
    class Scope
    {
    public:
        explicit Scope (CommandWrites& owner) noexcept : writes (owner) { ++writes.depth; }
        ~Scope() noexcept
        {
            ++writes.finished; // before the depth falls, so a reader never misses both
            --writes.depth;
        }

    private:
        CommandWrites& writes;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    // Audio thread, once a block, before the settings snapshot.
    void beforeSnapshot() noexcept
    {
        finishedBeforeLast = finishedBeforeThis;
        finishedBeforeThis = finished.load();
    }

    // Audio thread, after the snapshot: whether a command may have written a value that this
    // snapshot sees and the previous one did not. A write seen first here came after the last
    // snapshot began, so its command is still writing or finished since then.
    bool ownWrites() const noexcept { return depth.load() > 0 || finished.load() != finishedBeforeLast; }

private:
    std::atomic<int> depth { 0 };
    std::atomic<unsigned> finished { 0 };
    unsigned finishedBeforeThis = 0, finishedBeforeLast = 0; // the audio thread's own
};
