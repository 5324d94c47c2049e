/*
 * Turns a recorded guitar performance into the match gains and level measurements for a tone.
 * Commands such as toggleLearn and resetLearning move a shared learn state and raise atomic flags,
 * while the loop in run does the slow work on the analysis thread. That loop previews the capture
 * while the state is 2, and takes a finished capture (3) or a cached one (5) by moving it to 4,
 * which it holds until the analysis ends and the state returns to 0. Results are published under
 * processorLock after a check of calibrationCounter, so a reset either wipes a match already
 * published or makes the pending one drop.
 */
#include "processor/Learning.h"

#include "processor/HarmosineProcessor.h"

#include "engine/analysis/CurveEqualisers.h"
#include "engine/analysis/MatchEqDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
// Both limits apply to the first preview as well. At 48 kHz the quarter-second step is 12,000
// samples, so the first preview comes there and not at 8,192.
constexpr int previewMinimumSamples = 8192;
constexpr int previewMinimumStep = 4096;
// These waits set how often run polls: idle, it sees a new learn state about 20 ms late at worst,
// and during a capture it checks the sample count about every 15 ms.
constexpr int idleWaitMs = 20, captureWaitMs = 15;

const char* const listeningText = "Listening. Play low, middle and high notes; click Learn again to match.";
const char* const cancelledText = "Learning cancelled. Play and Learn again.";
const char* const clearedText = "Session calibration cleared. Play and Learn again.";
const char* const applyingCachedText = "Applying your cached performance to this tone...";
const char* const matchedText = "Matched. This performance is cached for every tone this session.";
const char* const matchedCachedText = "Matched using this session's cached performance.";
const char* const clippedText = "Input clipped while learning. Lower interface gain and Learn again.";
const char* const tooQuietText = "Not enough guitar signal. Check your input and Learn again.";
const char* const relearnText = "Tone controls changed. Relearn if you want this calibration updated.";
const char* const calibrateText = "Input or tone controls changed. Play and Learn to calibrate.";

// Amp models idle at a small constant offset; left in, it passes the analyser's gates as if a
// silent capture were guitar.
void removeOffset (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    // An empty buffer, such as a render with no samples, would otherwise divide by zero below.
    if (n == 0)
        return;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        double sum = 0.0;
        const float* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < n; ++i)
            sum += samples[i];
        // The mean is taken per channel, so channels that idle at different offsets are each
        // centred: a mean of 0.01 adds -0.01 to every sample of that channel.
        juce::FloatVectorOperations::add (buffer.getWritePointer (channel), (float) (-sum / n), n);
    }
}

float peakMagnitude (const juce::AudioBuffer<float>& buffer) noexcept
{
    float peak = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = std::abs (buffer.getSample (channel, i));
            // Returned at once because std::max (peak, NaN) keeps peak, which would hide the bad
            // sample from the caller's isfinite test.
            if (! std::isfinite (x))
                return x;
            peak = std::max (peak, x);
        }
    return peak;
}
} // namespace

//==============================================================================
int matchStyleFor (float matchStyleParameter) noexcept
{
    return matchStyleParameter > 0.5f ? 1 : 0;
}

// A row index means the same in the table and in both curves, so each row is designed alone and
// none borrows from another.
MatchEqTable designMatchTable (const ProfileCurve& reference, const ProfileCurve& live, double sampleRate, int style)
{
    MatchEqTable table;
    for (int r = 0; r < MatchEqTable::rowCount; ++r)
        designMatchEq (table.gainsDb[r], reference.row (r), live.row (r), sampleRate, style);
    return table;
}

ProfileCurve correctCaptureCurve (const ProfileCurve& curve, const juce::String& resourceId, const RigSettings& settings,
                                  double sampleRate)
{
    // This one resource is matched by its whole name and gets the tone equaliser alone; the
    // prefixes below get the graphic equaliser on top of it.
    if (resourceId == "CKY_96_MainRiff")
        return applyToneEqToCurve (curve, settings.eq, sampleRate);
    for (const char* prefix : { "OneV2_", "TeenSpiritV2_", "LibraryV2_", "DIFit_" })
        if (resourceId.startsWith (prefix))
            return applyGraphicEqToCurve (applyToneEqToCurve (curve, settings.eq, sampleRate), settings.gEq, sampleRate);
    return curve;
}

// Blends 40 % of a new score into 60 % of the old one, so a single odd preview moves the display
// only partly. The score is the product of closeness to the previous curve and capture length.
// With a difference of 0.9 dB (v = 0.5), 3 seconds captured (u = 0.5) and an old stability of 0.5,
// the result is 0.25 * 0.4 + 0.5 * 0.6 = 0.4.
float nextCaptureStability (const ProfileCurve& fresh, const ProfileCurve& previous, int capturedSamples,
                            double sampleRate, float stability) noexcept
{
    // Only the bands that carry the sound (within 40 dB of the loudest) say how steady it is.
    const float loudest = *std::max_element (fresh.linked.begin(), fresh.linked.end());
    double sum = 0.0;
    int count = 0;
    for (size_t i = 0; i < fresh.linked.size(); ++i)
        if (fresh.linked[i] > loudest - 40.0f)
        {
            const double d = (double) fresh.linked[i] - (double) previous.linked[i];
            sum += d * d;
            ++count;
        }
    // The RMS difference in dB over the counted bands. With no band counted, 10 dB stands in,
    // which makes v zero.
    const double d = count > 0 ? std::sqrt (sum / count) : 10.0;
    // Length counts in full from 6 seconds on; closeness counts in full up to 0.3 dB of difference
    // and not at all from 1.5 dB.
    const double u = juce::jlimit (0.0, 1.0, capturedSamples / (sampleRate * 6.0));
    const double v = juce::jlimit (0.0, 1.0, (1.5 - d) / 1.2);
    return (float) (v * u * 0.4 + stability * 0.6);
}

//==============================================================================
void LivePreview::prepare (double newSampleRate)
{
    // The analyser is built for one sample rate, so it is replaced only when the rate changes;
    // otherwise the reset below clears it for reuse.
    if (frames == nullptr || newSampleRate != sampleRate)
        frames = std::make_unique<ProfileFrameAnalyser> (newSampleRate);
    sampleRate = newSampleRate;
    reset();
}

void LivePreview::reset() noexcept
{
    lastCount = 0;
    if (frames != nullptr)
        frames->reset();
}

bool LivePreview::isDue (int capturedSamples) noexcept
{
    // The frames already added belong to the earlier recording and would mix into the new curve,
    // so they go before the new count is judged.
    if (capturedSamples < lastCount)
        reset();
    const int step = std::max (previewMinimumStep, (int) std::floor (sampleRate * 0.25));
    return capturedSamples >= previewMinimumSamples && capturedSamples - lastCount >= step;
}

// Needs prepare first, since frames is null until then. Recording the count here, and not in
// isDue, means that a caller may ask isDue repeatedly without pushing the next preview back.
ProfileCurve LivePreview::analyse (const juce::AudioBuffer<float>& capture, int capturedSamples)
{
    lastCount = capturedSamples;
    frames->addFrames (capture, capturedSamples);
    return frames->curve ("Live input");
}

//==============================================================================
void HarmosineProcessor::toggleLearn()
{
    if (ampMode.load())
        return;
    const int state = learnState.load();
    // Armed or capturing: the press asks for the end of the capture. The flag is only a request,
    // and this method leaves the state as it is.
    if (state == 1 || state == 2)
    {
        // A second press before anything was captured would leave nothing to analyse.
        if (capturedSamples.load() > 0)
            stopCaptureRequested.exchange (true);
        return;
    }
    if (state != 0)
        return;

    // Cleared before the arm, or the audio thread would drop the new capture at once.
    cancelLearningRequested.exchange (false);
    // The analysis thread may take state 0 for a re-design meanwhile; then this press is lost,
    // and the match it re-designs keeps its curve and progress.
    if (! moveLearnState (0, 1))
        return;
    learnProgress.exchange (0.0f);
    capturedSamples.exchange (0);
    // The curve is a plain structure that the analysis thread also reads and writes, so it is
    // emptied under the lock. An invalid curve here also keeps the first preview from being
    // compared with the last performance.
    const juce::ScopedLock lock (processorLock);
    liveCurve = ProfileCurve();
    setStatusText (listeningText);
}

void HarmosineProcessor::cancelLearning()
{
    // Under the lock the analysis thread sets its texts with, so none of them follows this one.
    const juce::ScopedLock lock (processorLock);
    // For a running analysis this flag is the whole cancellation: analyseFinishedCapture tests it
    // through dropped() before publishing or setting a text.
    cancelLearningRequested.exchange (true);
    // Armed but never picked up (no audio running): nothing else would ever leave state 1.
    moveLearnState (1, 0);
    setStatusText (cancelledText);
}

void HarmosineProcessor::resetLearning()
{
    // Under the lock the analysis thread publishes with, so a match never lands after this.
    const juce::ScopedLock lock (processorLock);
    cancelLearningRequested.exchange (true);
    levelsValid.exchange (false);
    matchValid.exchange (false);
    cachedPerformanceAvailable.exchange (false);
    applyCachedRequested.exchange (false);
    // A re-design for a new match style watches this counter and not the cancel flag, so the
    // increment is what makes it drop its table.
    ++calibrationCounter;
    // Only the states this thread may own; a capture (2) or an analysis (4) drops itself on
    // the cancel flag and the counter, and the audio thread resets the capture on its next arm.
    for (const int state : { 1, 3, 5 })
        moveLearnState (state, 0);
    learnProgress.exchange (0.0f);
    // Zero decibels in every band leaves a flat match, so no gains of the old performance stay
    // behind the lowered matchValid.
    for (auto& row : matchTable)
        for (auto& gain : row)
            gain.store (0.0f);
    liveCurve = ProfileCurve();
}

void HarmosineProcessor::clearCalibration()
{
    resetLearning();
    setStatusText (clearedText);
}

// Each atomic is read on its own, without the lock, so a display refresh never waits for the
// analysis thread.
LearnDisplay HarmosineProcessor::getLearnDisplay() const
{
    LearnDisplay display;
    display.state = learnState.load();
    display.progress = learnProgress.load();
    display.stability = captureStability.load();
    // Before a sample rate is known the time reads zero instead of dividing by it; 96,000 samples
    // at 48 kHz read 2 seconds.
    display.capturedSeconds = sampleRate > 0.0 ? (float) (capturedSamples.load() / sampleRate) : 0.0f;
    display.matchValid = matchValid.load();
    display.cachedPerformance = cachedPerformanceAvailable.load();
    return display;
}

//==============================================================================
void HarmosineProcessor::run()
{
    livePreview.prepare (sampleRate);
    while (! threadShouldExit())
    {
        // Runs ahead of the state check on every pass, but takes the work only from state 0, so a
        // capture or a waiting analysis is left alone.
        redesignForMatchStyle();
        showControlsChangedNotice();

        if (learnState.load() != 2)
        {
            // Outside a capture the collected frames are dropped on every pass, so the next
            // capture starts afresh even if its count has already passed the last one.
            livePreview.reset();
            if (moveLearnState (3, 4))
                analyseFinishedCapture (false);
            else if (moveLearnState (5, 4))
                analyseFinishedCapture (true);
            else
                wait (idleWaitMs);
            continue;
        }

        previewCapture();
        wait (captureWaitMs);
    }
}

void HarmosineProcessor::redesignForMatchStyle()
{
    // The cheap tests come first and moveLearnState last, so state 4 is taken only when there is a
    // match to redo for a changed style.
    const int style = matchStyleFor (matchStyleValue->load());
    if (learnState.load() != 0 || ! matchValid.load() || lastMatchStyle.load() == style || ! moveLearnState (0, 4))
        return;

    // Read after state 4 is held and before the curves, so a reset from here on shows up as a
    // different number in invalidated().
    const int counter = calibrationCounter.load();
    const auto reference = getReferenceCurve();
    const auto live = getLiveCurve();
    if (! reference.valid || ! live.valid)
    {
        // The style is noted although nothing was designed; otherwise the same test would pass
        // again on each turn of the loop.
        lastMatchStyle.exchange (style);
        learnState.exchange (0);
        return;
    }

    const auto table = designMatchTable (reference, live, sampleRate, style);
    const auto invalidated = [this, counter] { return calibrationCounter.load() != counter; };
    const bool cached = cachedPerformanceAvailable.load();
    std::optional<LevelMeasurements> levels;
    if (cached)
    {
        RigSettings settings;
        captureRigSettings (settings);
        juce::AudioBuffer<float> rendered;
        // Called for the rendered audio alone, with the present settings and tone. The curve it
        // returns is ignored, because the re-design keeps the live curve already learned.
        analyseCapture (settings, currentTone.load(), &rendered, invalidated);
        levels = measureLevels (rendered, settings, table, invalidated);
    }

    const juce::ScopedLock lock (processorLock);
    if (! invalidated() && ! threadShouldExit())
    {
        publishMatchTable (table);
        // With a cached performance that could not be measured, the old levels no longer describe
        // the new table and are marked invalid. With no cached performance, nothing was measured
        // and the flag stays as it was.
        if (levels)
            publishLevels (*levels);
        else if (cached)
            levelsValid.exchange (false);
        lastMatchStyle.exchange (style);
    }
    learnState.exchange (0);
}

void HarmosineProcessor::showControlsChangedNotice()
{
    // Taking the flag with exchange shows each notice once; one raised after this line waits for
    // the next pass.
    if (! controlsChangedNotice.exchange (false))
        return;
    if (ampMode.load())
        setStatusText ({});
    else
        setStatusText (cachedPerformanceAvailable.load() ? relearnText : calibrateText);
}

void HarmosineProcessor::previewCapture()
{
    const int count = capturedSamples.load();
    if (! livePreview.isDue (count))
        return;
    // The audio thread no longer writes below the published count.
    const auto fresh = livePreview.analyse (captureBuffer, count);
    if (! fresh.valid)
        return;
    ProfileCurve previous;
    {
        // The lock covers only the swap of curves. The frames were analysed before it, so other
        // threads are not held up by that work.
        const juce::ScopedLock lock (processorLock);
        previous = liveCurve;
        liveCurve = fresh;
    }
    // The first preview of a capture has nothing to compare with, so it leaves captureStability
    // unchanged.
    if (previous.valid)
        captureStability.exchange (nextCaptureStability (fresh, previous, count, sampleRate, captureStability.load()));
}

void HarmosineProcessor::analyseFinishedCapture (bool cached)
{
    // Compared with calibrationCounter in dropped(), so a calibration reset since captureCounter
    // was set discards this result, even if it came before the analysis began.
    const int counter = captureCounter;
    const auto reference = getReferenceCurve();
    const auto dropped = [this, counter]
    { return cancelLearningRequested.load() || calibrationCounter.load() != counter || threadShouldExit(); };
    if (cached)
    {
        const juce::ScopedLock lock (processorLock);
        if (! dropped())
            setStatusText (applyingCachedText);
    }

    juce::AudioBuffer<float> rendered;
    // Fresh and cached captures take the same path, and it runs without the lock because rendering
    // is long. State 4 meanwhile keeps toggleLearn from arming a new capture over the buffer being
    // read.
    const auto curve = analyseCapture (cachedPerformanceSettings, captureTone, &rendered, dropped);

    if (! dropped() && ! inputClipped && curve.valid && reference.valid)
    {
        const int style = matchStyleFor (matchStyleValue->load());
        const auto table = designMatchTable (reference, curve, sampleRate, style);
        const auto levels = measureLevels (rendered, cachedPerformanceSettings, table, dropped);

        const juce::ScopedLock lock (processorLock);
        // Asked again under the lock: a cancel or reset may have come during the measuring, and
        // its own text and cleared values must then stand.
        if (! dropped())
        {
            if (levels)
                publishLevels (*levels);
            else
                levelsValid.exchange (false);
            publishMatchTable (table);
            liveCurve = curve;
            lastMatchStyle.exchange (style);
            cachedPerformanceAvailable.exchange (true);
            // Raised after the table and the levels are stored, so on a first match a reader that
            // sees this flag finds both complete.
            matchValid.exchange (true);
            learnProgress.exchange (1.0f);
            setStatusText (cached ? matchedCachedText : matchedText);
        }
    }
    else
    {
        const juce::ScopedLock lock (processorLock);
        if (! dropped())
        {
            // A failed new capture has replaced the recording that the cached performance relied
            // on, so it can't be offered for other tones. A failed cached run leaves the recording
            // in place, and the flag with it.
            if (! cached)
                cachedPerformanceAvailable.exchange (false);
            setStatusText (inputClipped ? clippedText : tooQuietText);
        }
    }
    // Released last. Until now toggleLearn returns early, so a new press can't clear the cancel
    // flag before dropped() has seen it.
    learnState.exchange (0);
}

ProfileCurve HarmosineProcessor::analyseCapture (const RigSettings& settings, int tone, juce::AudioBuffer<float>* renderedOut,
                                                 const std::function<bool()>& shouldStop)
{
    tone = juce::jlimit (0, toneCount - 1, tone);
    const int count = capturePosition;
    auto rendered = renderCaptureOffline (captureBuffer, count, settings, tone, shouldStop);
    removeOffset (rendered);
    const int renderedCount = rendered.getNumSamples();
    auto curve = analyseProfileCurve (rendered, sampleRate, renderedCount, "Your guitar");

    // A DI-fit tone renders a clean, quiet signal: when the dry capture itself is good
    // guitar, the render is analysed again at a level the analyser's gates accept.
    const auto resourceId = toneResourceId (tone);
    if (! curve.valid && renderedCount > 0 && resourceId.startsWith ("DIFit_")
        && analyseProfileCurve (captureBuffer, sampleRate, count, "Dry signal validation").valid)
    {
        const float peak = peakMagnitude (rendered);
        // The bounds leave out silence, which would need an enormous gain, and signals that
        // already peak at 0.1 or more. A peak of 0.002 is lifted by 50.
        if (std::isfinite (peak) && peak > 1e-10f && peak < 0.1f)
        {
            // The lift is made on a copy, so the audio handed back through renderedOut keeps its
            // true level for measureLevels.
            juce::AudioBuffer<float> lifted (rendered);
            lifted.applyGain (0.1f / peak);
            curve = analyseProfileCurve (lifted, sampleRate, renderedCount, "Your guitar");
        }
    }

    curve = correctCaptureCurve (curve, resourceId, settings, sampleRate);
    if (renderedOut != nullptr)
        *renderedOut = std::move (rendered);
    return curve;
}

std::optional<LevelMeasurements> HarmosineProcessor::measureLevels (const juce::AudioBuffer<float>& rendered,
                                                                    const RigSettings& settings, const MatchEqTable& table,
                                                                    const std::function<bool()>& shouldStop) const
{
    LevelMeasurements levels;
    // Two measurements of the same audio, with a flat table and then with the match, so that their
    // difference is the effect of the match alone.
    levels.rawTrimDb = measureCaptureLevel (rendered, settings, MatchEqTable {}, false, &levels.rawHeadroomDb, shouldStop);
    levels.matchedTrimDb = measureCaptureLevel (rendered, settings, table, true, &levels.matchedHeadroomDb, shouldStop);
    // One unusable trim discards both, since toneTrimDb works with their difference.
    if (! std::isfinite (levels.rawTrimDb) || ! std::isfinite (levels.matchedTrimDb))
        return std::nullopt;
    return levels;
}

void HarmosineProcessor::publishMatchTable (const MatchEqTable& table) noexcept
{
    // Both callers hold processorLock, so resetLearning can't zero the table halfway through this
    // loop.
    for (int r = 0; r < MatchEqTable::rowCount; ++r)
        for (int b = 0; b < matchBandCount; ++b)
            matchTable[r][b].store (table.gainsDb[r][b]);
}

void HarmosineProcessor::publishLevels (const LevelMeasurements& levels) noexcept
{
    // The values go in before the flag rises, so a reader that finds levelsValid newly set doesn't
    // load the values from before.
    levelResults.store (levels);
    levelsValid.exchange (true);
}
