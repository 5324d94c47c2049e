/*
 * Builds the processor, ends its analysis thread and answers the questions the editor asks.
 * Construction fills the tables and the engine before that thread starts, and destruction waits
 * for it. The status text and the two profile curves are shared under processorLock and handed out
 * as copies, while the input ring and the match table are read through atomics without the lock.
 */
#include "processor/HarmosineProcessor.h"

#include "processor/ParameterLayout.h"

#include "editor/HarmosineWindow.h"

#include "engine/analysis/MatchEqDesign.h"

HarmosineProcessor::HarmosineProcessor (const juce::File& favoritesFile)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      juce::Thread ("Vevudurur analysis"),
      favorites (favoritesFile),
      parameters (*this, nullptr, "Vevudurur", createParameterLayout()),
      connection ({}),
      rigParameters (parameters)
{
    for (int tone = 0; tone < toneCount; ++tone)
    {
        const auto family = toneLevelFamily (toneResourceId (tone));
        toneFacts[(size_t) tone] = { toneTable[tone].diRecording, family == ToneLevelFamily::diFit, isLibraryTone (tone), family };
    }
    setStatusText ("Choose a tone, then play once to calibrate this session.");
    // The atomics are set one by one; these zeros stand until a match is published.
    for (auto& row : matchTable)
        for (auto& gain : row)
            gain.store (0.0f);
    {
        const juce::ScopedLock lock (processorLock);
        referenceCurve = parseToneProfile (0);
        statusText = "Crazy Locomotive loaded. Neural rig ready; play once to calibrate.";
    }
    // The engine, the first reference curve and the default tone are in place before the analysis
    // thread starts below.
    engine = std::make_unique<RigEngine>();
    chooseDefaultTone();
    startThread();
    // The level tables are parsed here, once, so the audio thread only ever reads them.
    toneLevelTrimDb (0, false);
}

HarmosineProcessor::~HarmosineProcessor()
{
    cancelLearningRequested.exchange (true);
    // Waits without a time limit, because the thread runs on this object and its members are
    // destroyed right after this body.
    stopThread (-1);
}

//==============================================================================
void HarmosineProcessor::releaseResources()
{
    // Merely raises the flag: the analysis thread keeps running, and the next usable prepareToPlay
    // stops and restarts it.
    cancelLearningRequested.exchange (true);
}

juce::AudioProcessorEditor* HarmosineProcessor::createEditor()
{
    return new HarmosineWindow (*this);
}

bool HarmosineProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus counts as disabled and so fails the test below: both an input and an output
    // are required. They may differ, for instance mono in and stereo out.
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.getMainInputChannelSet();
    const auto output = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.getMainOutputChannelSet();
    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };
    return monoOrStereo (input) && monoOrStereo (output);
}

//==============================================================================
void HarmosineProcessor::setStatusText (const juce::String& text)
{
    // Takes the lock, so this is not for the audio thread. The getter copies under the same lock,
    // which keeps a reader from meeting a half-assigned string.
    const juce::ScopedLock lock (processorLock);
    statusText = text;
}

juce::String HarmosineProcessor::getStatusText() const
{
    const juce::ScopedLock lock (processorLock);
    return statusText;
}

void HarmosineProcessor::readRingBuffer (float* destination, int count) const
{
    // A larger request is cut to the ring's size, so the rest of the destination stays as it was;
    // zero or a negative count writes nothing.
    count = juce::jmin (count, inputRingSize);
    if (count <= 0)
        return;
    // The remainder of a negative number is negative, hence the added ring size and second
    // remainder. With the write position at 100 and 256 samples wanted, the start is 8036: 156
    // samples up to the ring's end, then 100 from its beginning. The acquire pairs with the
    // release in writeInputRing.
    const int start = ((inputRingWritePos.load (std::memory_order_acquire) - count) % inputRingSize + inputRingSize) % inputRingSize;
    for (int i = 0; i < count; ++i)
        destination[i] = inputRing[(size_t) ((start + i) % inputRingSize)].load (std::memory_order_relaxed);
}

float HarmosineProcessor::getParameterValue (const juce::String& parameterId) const
{
    auto* raw = parameters.getRawParameterValue (parameterId);
    // An unknown ID stops a debug build here; a release build answers 0.
    jassert (raw != nullptr);
    return raw != nullptr ? raw->load() : 0.0f;
}

int HarmosineProcessor::getEffectiveTranspose() const
{
    return effectiveTranspose (! ampMode.load(), currentTone.load(), RigParameters::read (rigParameters.transpose));
}

void HarmosineProcessor::installProfileCurve (const ProfileCurve& curve)
{
    if (! curve.valid)
        return;
    const juce::ScopedLock lock (processorLock);
    referenceCurve = curve;
    liveCurve = ProfileCurve();
}

ProfileCurve HarmosineProcessor::getReferenceCurve() const
{
    const juce::ScopedLock lock (processorLock);
    return referenceCurve;
}

ProfileCurve HarmosineProcessor::getLiveCurve() const
{
    const juce::ScopedLock lock (processorLock);
    return liveCurve;
}

void HarmosineProcessor::getMatchEqDisplay (float* leftThenRight) const
{
    RigSettings settings;
    captureRigSettings (settings);
    // Copied once, so that both sides are worked out from the same gains even if a new match is
    // published meanwhile.
    float table[MatchEqTable::rowCount][matchBandCount];
    for (int r = 0; r < MatchEqTable::rowCount; ++r)
        for (int b = 0; b < matchBandCount; ++b)
            table[r][b] = matchTable[r][b].load();

    for (int side = 0; side < 2; ++side)
    {
        const float* own = table[side == 0 ? MatchEqTable::leftRow : MatchEqTable::rightRow];
        float gains[matchBandCount];
        for (int b = 0; b < matchBandCount; ++b)
        {
            const float linked = table[MatchEqTable::linkedRow][b];
            // In mode 2, link blends the shared row with the side's own: linked 4 dB, own 2 dB and
            // link 0.75 give 3.5 dB, and an amount of 0.5 halves that to 1.75 dB. In other modes
            // both sides show the linked row.
            const float gain = settings.mode == 2 ? settings.link * linked + (1.0f - settings.link) * own[b] : linked;
            gains[b] = gain * settings.amount;
        }
        // The destination must hold two times profileBandCount floats; the right side starts at
        // index profileBandCount.
        for (int i = 0; i < profileBandCount; ++i)
            leftThenRight[side * profileBandCount + i] = matchEqResponseDb (gains, profileBandCentreHz (i), sampleRate);
    }
}
