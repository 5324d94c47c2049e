/*
 * Copies live parameter values into plain structs that stay fixed while a block is worked on, and
 * derives the few settings that depend on mode, tone or amp. captureRigSettings gathers the rig,
 * captureBlockFacts adds transposition, synth and match gains, and toneControlsSignature reduces a
 * captured rig plus the live synth controls to one number for comparison. processMetronome reads
 * its own parameters directly and renders the click. The parameters come from rigParameters, whose
 * pointers must already be filled.
 */
#include "processor/AmpModelRules.h"
#include "processor/HarmosineProcessor.h"

#include <algorithm>
#include <cstring>

namespace
{
using P = RigParameters;

// 64-bit FNV-1a over the IEEE-754 bit patterns of single-precision values.
// The offset basis is deliberately not the usual FNV one: stored signatures depend on it.
class SignatureWalk
{
public:
    // Mixes in a whole 32-bit word per step, and the product wraps modulo 2^64. Since bits are
    // hashed rather than values, 0.0f and -0.0f give different results, and so does the same set
    // of values in another order.
    void add (float value) noexcept
    {
        uint32_t word;
        std::memcpy (&word, &value, sizeof (word));
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    // Integers and switches go through float, so 1, true and 1.0f hash alike.
    void add (int32_t value) noexcept { add ((float) value); }
    void add (bool value) noexcept { add (value ? 1.0f : 0.0f); }

    // Keeps the low 52 bits because a double holds whole numbers of that size exactly; the full 64
    // bits would be rounded and different hashes could merge.
    double result() const noexcept { return (double) (hash & ((1ull << 52) - 1)); }

private:
    uint64_t hash = 0x14650fb0739d0383ull;
};

void readMic (MicSettings& mic, const RigParameters::Mic& raw)
{
    mic.on = P::isOn (raw.on);
    mic.phase = P::isOn (raw.phase);
    mic.type = P::truncated (raw.type);
    mic.speaker = P::truncated (raw.speaker);
    mic.position = P::read (raw.position);
    mic.distance = P::read (raw.distance);
    mic.level = P::read (raw.level);
    mic.pan = P::read (raw.pan);
}
} // namespace

// Uses the live mode and tone; the longer overload lets a caller fix both, so that several
// captures agree.
void HarmosineProcessor::captureRigSettings (RigSettings& s) const
{
    captureRigSettings (s, ! ampMode.load(), currentTone.load());
}

void HarmosineProcessor::captureRigSettings (RigSettings& s, bool songMode, int currentToneIndex) const
{
    const auto& p = rigParameters;
    // Starts from defaults so nothing from an earlier capture survives in a field that is not set
    // below.
    s = RigSettings();

    s.input = P::read (p.input);
    s.output = P::read (p.output);
    s.drive = P::read (p.drive);
    s.gate = P::read (p.gate);
    s.amount = P::read (p.amount);
    s.link = P::read (p.link);
    s.delay = P::read (p.delay);
    s.time = P::read (p.time);
    s.reverb = P::read (p.reverb);
    s.doubler = P::read (p.doubler);
    s.gateOn = P::isOn (p.gateOn);
    s.doublerAdditive = P::isOn (p.doublerAdditive);
    s.cleanGain = P::read (p.cleanGain);
    s.cleanLowpass = P::read (p.cleanLowpass);
    s.delayFeedback = P::read (p.delayFeedback);
    s.delayTone = P::read (p.delayTone);
    s.globalBpm = P::read (p.globalBpm);
    s.hostBpm = hostBpm.load();
    s.chorusMix = P::read (p.chorusMix);
    s.chorusRate = P::read (p.chorusRate);
    s.chorusDepth = P::read (p.chorusDepth);
    s.wahPosition = P::read (p.wahPosition);
    s.amp = P::truncated (p.amp);
    s.cab = P::truncated (p.cab);
    s.pedal = P::truncated (p.pedal);
    s.mode = P::truncated (p.mode);
    s.source = P::truncated (p.source);
    s.delayMode = P::truncated (p.delayMode);
    s.delayDivision = P::truncated (p.delayDivision);
    s.roomIr = P::truncated (p.roomIr);
    s.delaySync = P::isOn (p.delaySync);
    s.wahOn = P::isOn (p.wahOn);
    s.delayOn = P::isOn (p.delayOn);
    s.chorusOn = P::isOn (p.chorusOn);
    s.reverbOn = P::isOn (p.reverbOn);
    s.reverbDecay = P::read (p.reverbDecay);
    s.reverbPreDelay = P::read (p.reverbPreDelay);
    s.reverbTone = P::read (p.reverbTone);
    s.ampOn = P::isOn (p.ampOn);
    s.pedalOn = P::isOn (p.pedalOn);
    s.pedalDrive = P::read (p.pedalDrive);
    s.pedalLevel = P::read (p.pedalLevel);
    s.bass = P::read (p.bass);
    s.middle = P::read (p.middle);
    s.treble = P::read (p.treble);
    s.presence = P::read (p.presence);
    s.resonance = P::read (p.resonance);
    s.master = P::read (p.master);
    s.pedalTone = P::read (p.pedalTone);
    s.boostTight = P::read (p.boostTight);
    s.compressAmount = P::read (p.compressAmount);
    s.compressAttack = P::read (p.compressAttack);

    // Has to be set before levelCut, which is derived from it further down.
    s.calibratedOutputTrimDb = calibratedOutputTrimDb (songMode, currentToneIndex);

    // A full-rig amp forces the cabinet off whatever its switch says. This needs s.amp, read
    // above, and cabMicMode below relies on the result.
    s.cabOn = P::isOn (p.cabOn) && ! fullRigAmp (s.amp);

    // Keeps the table index in range: -1 becomes 0, and toneCount becomes toneCount - 1.
    const int tone = juce::jlimit (0, toneCount - 1, currentToneIndex);
    const auto& facts = toneFacts[(size_t) tone];
    // Passes on cuts but not boosts: a trim of -3 dB gives -3, a trim of +2.5 dB gives 0. Outside
    // song mode, or for a tone not marked diRecording, it is 0.
    s.levelCut = songMode && facts.diRecording ? std::min (s.calibratedOutputTrimDb, 0.0f) : 0.0f;
    // Counts from 1 so that 0 can mean none: tone 0 is stored as 1.
    s.diFitTone = songMode && facts.diFit ? tone + 1 : 0;

    for (int b = 0; b < RigSettings::numToneEqBands; ++b)
        s.eq[b] = P::read (p.eq[b]);
    for (int b = 0; b < RigSettings::numGraphicEqBands; ++b)
        s.gEq[b] = P::read (p.gEq[b]);
    for (int k = 0; k < RigSettings::numBoardSlots; ++k)
    {
        const auto& raw = p.boardSlots[k];
        auto& slot = s.boardSlots[k];
        slot.type = P::truncated (raw.type);
        slot.on = P::isOn (raw.on);
        slot.drive = P::read (raw.drive);
        slot.level = P::read (raw.level);
        slot.tone = P::read (raw.tone);
        slot.tight = P::read (raw.tight);
        slot.compression = P::read (raw.compression);
        slot.attack = P::read (raw.attack);
        slot.position = P::read (raw.position);
    }
    s.blueBright = P::isOn (p.blueBright);
    s.blueMidBoost = P::isOn (p.blueMidBoost);
    s.blueFet = P::isOn (p.blueFet);
    s.progressiveAir = P::isOn (p.progressiveAir);
    s.progressiveBright = P::isOn (p.progressiveBright);
    s.progressiveBite = P::isOn (p.progressiveBite);
    s.progressiveMidBoost = P::isOn (p.progressiveMidBoost);
    s.progressiveSoar = P::isOn (p.progressiveSoar);
    s.ampTight = P::read (p.ampTight);
    s.ampTube = P::truncated (p.ampTube);
    s.ampLevel = P::read (p.ampLevel);

    // Needs amp studio mode, an active cabinet and the switch itself. The microphone values below
    // are copied even when this is off.
    s.cabMicMode = ! songMode && s.cabOn && P::isOn (p.cabMicMode);
    s.cabMicSource = P::isOn (p.cabMicSource);
    s.cabMicBank = P::truncated (p.cabMicBank);
    readMic (s.micA, p.mics[0]);
    readMic (s.micB, p.mics[1]);
}

// Equal settings give an equal number. The order of the calls is part of the result, so moving,
// adding or removing one changes the signature of every rig. Output, gate, delay, reverb, chorus
// and both equalisers are not included, so changing those leaves it as it was.
double HarmosineProcessor::toneControlsSignature (const RigSettings& s) const
{
    const auto& p = rigParameters;
    SignatureWalk w;
    w.add (s.input); w.add (s.cleanGain); w.add (s.cleanLowpass); w.add (s.drive);
    w.add (s.amp); w.add (s.cab); w.add (s.pedal); w.add (s.source);
    w.add (s.ampOn); w.add (s.cabOn); w.add (s.pedalOn);
    w.add (s.pedalDrive); w.add (s.pedalLevel); w.add (s.pedalTone); w.add (s.boostTight);
    w.add (s.compressAmount); w.add (s.compressAttack); w.add (s.wahPosition); w.add (s.wahOn);
    w.add (s.bass); w.add (s.middle); w.add (s.treble); w.add (s.presence); w.add (s.resonance);
    w.add (s.master); w.add (s.ampLevel); w.add (s.ampTight); w.add (s.ampTube);
    w.add (s.blueBright); w.add (s.blueMidBoost); w.add (s.blueFet);
    w.add (s.progressiveAir); w.add (s.progressiveBright); w.add (s.progressiveBite);
    w.add (s.progressiveMidBoost); w.add (s.progressiveSoar);
    // These are read live because captureRigSettings does not copy them into s. synthLevel is not
    // in the list, so it does not affect the signature.
    for (auto raw : { p.synthSquare, p.synthSub, p.synthPoly, p.synthDrive, p.synthCutoff,
                      p.synthResonance, p.synthEnv, p.synthDecay, p.synthAttack, p.synthRelease })
        w.add (P::read (raw));

    for (const auto& slot : s.boardSlots)
    {
        w.add (slot.type); w.add (slot.on); w.add (slot.drive); w.add (slot.level); w.add (slot.tone);
        w.add (slot.tight); w.add (slot.compression); w.add (slot.attack); w.add (slot.position);
    }

    // Microphone settings count only while they are in use; moving a microphone with the mode off
    // keeps the signature the same.
    if (s.cabMicMode)
    {
        w.add (s.cabMicSource);
        w.add (s.cabMicBank);
        for (const auto* mic : { &s.micA, &s.micB })
        {
            w.add (mic->on); w.add (mic->phase); w.add (mic->type); w.add (mic->speaker);
            w.add (mic->position); w.add (mic->distance); w.add (mic->level); w.add (mic->pan);
        }
    }
    return w.result();
}

RigBlockFacts HarmosineProcessor::captureBlockFacts (bool songMode, int tone) const
{
    RigBlockFacts facts;
    // Outside song mode the tone is reported as 0, and the transposition below is worked out from
    // that same value.
    facts.tone = songMode ? juce::jlimit (0, toneCount - 1, tone) : 0;
    facts.transposeSemitones = effectiveTranspose (songMode, facts.tone, P::read (rigParameters.transpose));
    facts.synth = captureSynthSettings();
    facts.matchActive = songMode && matchValid.load();
    // The gains are copied whether or not matchActive is set, so a zero flag does not mean zero
    // gains. Each cell is loaded on its own, so a table being rewritten can be seen half old, half
    // new.
    for (int r = 0; r < MatchEqTable::rowCount; ++r)
        for (int b = 0; b < matchBandCount; ++b)
            facts.matchGains.gainsDb[r][b] = matchTable[r][b].load (std::memory_order_relaxed);
    return facts;
}

GuitarSynthSettings HarmosineProcessor::captureSynthSettings() const
{
    const auto& p = rigParameters;
    GuitarSynthSettings s;
    s.square = P::read (p.synthSquare);
    s.sub = P::read (p.synthSub);
    s.poly = P::read (p.synthPoly);
    s.drive = P::read (p.synthDrive);
    s.cutoff = P::read (p.synthCutoff);
    s.resonance = P::read (p.synthResonance);
    s.env = P::read (p.synthEnv);
    s.decay = P::read (p.synthDecay);
    s.attack = P::read (p.synthAttack);
    s.release = P::read (p.synthRelease);
    s.level = P::read (p.synthLevel);
    return s;
}

void HarmosineProcessor::processMetronome (juce::AudioBuffer<float>& buffer)
{
    // Returns before the reset flag is taken, so a request that meets an empty block waits for the
    // next one with samples.
    if (buffer.getNumSamples() == 0)
        return;
    const auto& p = rigParameters;
    // Reads and clears in one step, so a request arriving just afterwards is kept for the next
    // block.
    const bool reset = metronomeResetRequested.exchange (false);
    static constexpr int units[] = { 2, 4, 8, 16 };
    // The parameter is an index into the table: 2 selects 8. Clamping keeps an out-of-range value
    // inside its four entries.
    const int unit = units[juce::jlimit (0, 3, juce::roundToInt (P::read (p.metronomeUnit)))];
    const int beats = juce::roundToInt (P::read (p.metronomeBeats));
    const float host = hostBpm.load();
    // A positive host tempo wins. With the host at 0 and globalBpm at 120, the click runs at 120.
    const double tempo = host > 0.0f ? host : P::read (p.globalBpm);
    renderMetronomeClick (metronome, buffer, P::isOn (p.metronomeOn), tempo, beats, unit, P::isOn (p.metronomeAccent), reset);
}
