/*
 * Plays a block through two virtual microphones, each an impulse response blended from a grid of
 * stored ones. process() picks the cabinet, has prepareMic() turn the settings into ramp targets,
 * then for each sample stores the input, steps the ramps, lets interpolateMicIr() rebuild a
 * response when due and takes dot products of history and response. Responses are held reversed in
 * time and padded with zeros to a multiple of tapBlock, and the kernels rely on both. The fresh
 * flag, set by reset() and by a new response length, makes the next block adopt its settings at
 * once instead of ramping.
 */
#include "engine/cabinet/CabinetConvolver.h"

#include "engine/filters/FloatLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hsAudio
{
namespace
{
// The dot products: two registers per product in flight to hide the add latency.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
using lanes::Lanes;
constexpr int width = lanes::width;
static_assert (CabinetConvolver::tapBlock == 2 * width, "one kernel step covers one tap block");

// Both kernels finish through this sum, so they add their lanes in the same order.
inline float sumLanes (Lanes v) noexcept
{
    return ((v[0] + v[4]) + (v[1] + v[5])) + ((v[2] + v[6]) + (v[3] + v[7]));
}

// out = { a.left, a.right, b.left, b.right }; taps is a multiple of tapBlock.
VEV_LANE_TARGETS
void convolveTwoMics (const float* __restrict a, const float* __restrict b, const float* __restrict left,
                      const float* __restrict right, int taps, float* __restrict out) noexcept
{
    // This is a promise to the compiler, not a check: both response arrays must start on a 64-byte
    // boundary. The history windows slide by one sample and get no such promise, nor does
    // convolveOneMic(), whose first argument may be a window.
    a = (const float*) __builtin_assume_aligned (a, 64);
    b = (const float*) __builtin_assume_aligned (b, 64);
    Lanes al0 {}, al1 {}, ar0 {}, ar1 {}, bl0 {}, bl1 {}, br0 {}, br1 {};
    for (int i = 0; i < taps; i += CabinetConvolver::tapBlock)
    {
        const Lanes a0 = lanes::load (a + i), a1 = lanes::load (a + i + width);
        const Lanes b0 = lanes::load (b + i), b1 = lanes::load (b + i + width);
        const Lanes l0 = lanes::load (left + i), l1 = lanes::load (left + i + width);
        const Lanes r0 = lanes::load (right + i), r1 = lanes::load (right + i + width);
        al0 += a0 * l0; al1 += a1 * l1;
        ar0 += a0 * r0; ar1 += a1 * r1;
        bl0 += b0 * l0; bl1 += b1 * l1;
        br0 += b0 * r0; br1 += b1 * r1;
    }
    out[0] = sumLanes (al0 + al1);
    out[1] = sumLanes (ar0 + ar1);
    out[2] = sumLanes (bl0 + bl1);
    out[3] = sumLanes (br0 + br1);
}

// out = { a . left, a . right }: one microphone on both channels or, with the window as
// `a`, one channel through both microphones.
VEV_LANE_TARGETS
void convolveOneMic (const float* __restrict a, const float* __restrict left, const float* __restrict right,
                     int taps, float* __restrict out) noexcept
{
    Lanes l0 {}, l1 {}, r0 {}, r1 {};
    for (int i = 0; i < taps; i += CabinetConvolver::tapBlock)
    {
        const Lanes a0 = lanes::load (a + i), a1 = lanes::load (a + i + width);
        l0 += a0 * lanes::load (left + i);
        l1 += a1 * lanes::load (left + i + width);
        r0 += a0 * lanes::load (right + i);
        r1 += a1 * lanes::load (right + i + width);
    }
    out[0] = sumLanes (l0 + l1);
    out[1] = sumLanes (r0 + r1);
}
#pragma GCC diagnostic pop

// Pan law: +3 dB at the side the microphone is panned to, silence at the other.
constexpr float panLeft[5] = { 1.4125375f, 1.2797015f, 1.0f, 0.5734328f, 0.0f };
constexpr float panRight[5] = { 0.0f, 0.5734328f, 1.0f, 1.2797015f, 1.4125375f };

struct PanGains
{
    float left, right;
};

inline PanGains panGains (float pan) noexcept
{
    // Maps -50..50 to 0..4 across the four table segments. Pan 10 gives w = 2.4, segment 2 and
    // frac 0.4, so left is about 0.829 and right 1.112. Pan 50 gives w = 4, which the clamp turns
    // into segment 3 with frac 1, so the read at segment + 1 stays inside the table.
    const float w = (pan + 50.0f) * 0.04f;
    const int segment = std::clamp ((int) w, 0, 3);
    const float frac = w - (float) segment;
    return { panLeft[segment] + (panLeft[segment + 1] - panLeft[segment]) * frac,
             panRight[segment] + (panRight[segment + 1] - panRight[segment]) * frac };
}

// A NaN let into the history would spoil the output for as long as it stayed in the window.
inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

// A microphone that is on has a gain magnitude of at least 0.01 (-40 dB), so only one that is off
// or unavailable has a target below this.
constexpr float silentGain = 1.0e-9f;
constexpr int interpolationInterval = 32;

// Rounds up to whole tap blocks: with a tapBlock of 16, 1000 taps become 1008.
int paddedTaps (int irLength) noexcept { return (irLength + CabinetConvolver::tapBlock - 1) / CabinetConvolver::tapBlock * CabinetConvolver::tapBlock; }
} // namespace

CabinetConvolver::CabinetConvolver()
{
    setSampleRate (sampleRate);
    reset();
}

void CabinetConvolver::setGridSets (std::shared_ptr<const MicGridSet> builtIn, std::shared_ptr<const MicGridSet> reference)
{
    // process() works through a reference to one of these pointers for a whole block, so the sets
    // must not be exchanged while it runs.
    builtInSet = std::move (builtIn);
    referenceSet = std::move (reference);
}

void CabinetConvolver::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Placement moves take about 10.7 ms; gain, pan and the fade between responses take 16 ms.
    const int placementRamp = std::max (0, (int) std::floor (0.010666666666666666 * sampleRate));
    const int levelRamp = std::max (0, (int) std::floor (0.016 * sampleRate));
    for (auto& mic : mics)
    {
        mic.position.reset (placementRamp);
        mic.distance.reset (placementRamp);
        mic.gain.reset (levelRamp);
        mic.pan.reset (levelRamp);
        mic.crossFade.reset (levelRamp);
    }
}

void CabinetConvolver::clearHistories() noexcept
{
    std::fill (&history[0][0], &history[0][0] + 2 * historyLength, 0.0f);
    // Two cleared histories are identical over any length, so the count starts at its ceiling.
    alikeInputs = maxIrLength;
}

void CabinetConvolver::reset()
{
    clearHistories();
    for (auto& mic : mics)
    {
        mic.cabinet = nullptr;
        mic.model = 0;
        mic.speaker = 0;
        // Placement and fade values lie within 0..1, so -1 matches none of them and forces the
        // next interpolation.
        mic.lastPosition = mic.lastDistance = mic.lastCrossFade = -1.0f;
        mic.settleCounter = 0;
        mic.pendingPosition = mic.pendingDistance = 0.0f;
        for (auto* s : { &mic.position, &mic.distance, &mic.gain, &mic.pan })
            s->setCurrentAndTargetValue (0.0f);
        mic.crossFade.setCurrentAndTargetValue (1.0f);
        std::fill (std::begin (mic.current), std::end (mic.current), 0.0f);
        std::fill (std::begin (mic.previous), std::end (mic.previous), 0.0f);
    }
    writePosition = 0;
    runningCount = 0;
    // No accepted response has length 0, so the next block that gets that far also takes the path
    // for a new length.
    lengthInUse = 0;
    fresh = true;
}

void CabinetConvolver::prepareMic (MicState& mic, const MicSettings& s, const MicGridCabinet& cabinet)
{
    // The range test must come first, because the type indexes micAvailable.
    const bool available = s.type >= 0 && s.type < MicGridCabinet::numMicModels && cabinet.micAvailable[(size_t) s.type];
    // Inverted phase is a negative gain, so switching it ramps through zero without a step. A
    // level of -6 dB gives about 0.501, and levels above 6 dB stop at about 1.995.
    const float gainTarget = (s.on && available)
                               ? (s.phase ? -1.0f : 1.0f) * std::pow (10.0f, std::clamp (s.level, -40.0f, 6.0f) / 20.0f)
                               : 0.0f;
    const int speaker = std::clamp ((int) s.speaker, 0, std::max (0, cabinet.speakerCount - 1));
    // An unavailable type still needs an index inside the grid, because its response is
    // interpolated even at zero gain.
    const int model = std::clamp ((int) s.type, 0, MicGridCabinet::numMicModels - 1);

    if (mic.cabinet != &cabinet || mic.model != model || mic.speaker != speaker)
    {
        if (! fresh)
        {
            // current may itself be halfway through a fade. Copying it as it stands makes the new
            // fade start from what is sounding now.
            std::copy (std::begin (mic.current), std::end (mic.current), std::begin (mic.previous));
            mic.crossFade.setCurrentAndTargetValue (0.0f);
            mic.crossFade.setTargetValue (1.0f);
        }
        // The new response may have the same placement and fade values as the old one, which
        // interpolateMicIr() would take as nothing to do.
        mic.lastPosition = -1.0f;
    }
    mic.cabinet = &cabinet;
    mic.model = model;
    mic.speaker = speaker;

    const float position = std::clamp (s.position, 0.0f, 1.0f);
    const float distance = std::clamp (s.distance, 0.0f, 1.0f);
    const float pan = std::clamp (s.pan, -50.0f, 50.0f);

    if (fresh)
    {
        mic.position.setCurrentAndTargetValue (position);
        mic.distance.setCurrentAndTargetValue (distance);
        mic.gain.setCurrentAndTargetValue (gainTarget);
        mic.pan.setCurrentAndTargetValue (pan);
        mic.crossFade.setCurrentAndTargetValue (1.0f);
        mic.pendingPosition = position;
        mic.pendingDistance = distance;
        mic.settleCounter = 0;
        // The response is built here so that the first sample already has it.
        interpolateMicIr (mic, cabinet, cabinet.irLength);
        return;
    }

    if (position != mic.pendingPosition || distance != mic.pendingDistance)
    {
        mic.pendingPosition = position;
        mic.pendingDistance = distance;
        // The move waits until the placement has held still for 32 samples at 48 kHz, or 29 at
        // 44.1 kHz. Each new value restarts the wait, so with blocks shorter than that a steadily
        // dragged control starts moving the microphone only once it rests.
        mic.settleCounter = std::max (1, (int) std::lround (sampleRate * 32.0 / 48000.0));
    }
    mic.gain.setTargetValue (gainTarget);
    mic.pan.setTargetValue (pan);
}

void CabinetConvolver::process (juce::AudioBuffer<float>& buffer, const MicStudioSettings& settings)
{
    const auto& set = settings.cabMicSource ? referenceSet : builtInSet;
    // On this exit, histories and ramps stay as they were, and the next usable block carries on
    // from them.
    if (set == nullptr || settings.bank < 0 || settings.bank >= (int) set->cabinets.size())
    {
        buffer.clear();
        return;
    }

    const auto& cabinet = set->cabinets[(size_t) settings.bank];
    const int irLength = cabinet.irLength;
    if (irLength < 1 || irLength > maxIrLength)
    {
        buffer.clear();
        return;
    }

    if (irLength != lengthInUse)
    {
        // The history wraps at irLength, so samples stored under the old length would sit at the
        // wrong delays.
        clearHistories();
        // The zero padding past the response must stay zero for the new length.
        for (auto& mic : mics)
        {
            std::fill (std::begin (mic.current), std::end (mic.current), 0.0f);
            std::fill (std::begin (mic.previous), std::end (mic.previous), 0.0f);
        }
        writePosition = 0;
        lengthInUse = irLength;
        fresh = true;
    }

    prepareMic (mics[0], settings.micA, cabinet);
    prepareMic (mics[1], settings.micB, cabinet);
    // Cleared only after both calls, so that both microphones start without a ramp.
    fresh = false;

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0)
        return;

    // Whether a microphone can be heard anywhere in this block; a silent one costs nothing.
    const auto audible = [] (const MicState& mic)
    { return mic.gain.isSmoothing() || std::abs (mic.gain.getTargetValue()) > silentGain; };
    // This must follow prepareMic(), which sets the gain targets. Testing isSmoothing() as well
    // keeps a microphone that was just switched off sounding until its fade is over.
    const bool hearA = audible (mics[0]), hearB = audible (mics[1]);
    const MicState& solo = hearA ? mics[0] : mics[1];

    float* outLeft = buffer.getWritePointer (0);
    float* outRight = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    // A mono buffer feeds its channel to both histories, and only the left result is written back.
    const float* inRight = outRight != nullptr ? outRight : outLeft;
    float* const histLeft = history[0];
    float* const histRight = history[1];
    // The kernels read up to tapBlock - 1 history values past the window. The zero padding cancels
    // them, which works only because every stored value is finite.
    const int taps = paddedTaps (irLength);
    // Where both microphones hold the same response, one dot product serves both.
    bool responsesAlike = false;
    const auto compareResponses = [&]
    { responsesAlike = std::memcmp (mics[0].current, mics[1].current, sizeof (float) * (size_t) taps) == 0; };
    compareResponses();

    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read before either output is written, since the block is processed in
        // place.
        const float xl = finiteOrZero (outLeft[i]);
        const float xr = finiteOrZero (inRight[i]);
        // Writing each sample twice, irLength apart, avoids wrapping in the kernels. With irLength
        // 4, a sample stored at 1 and 5 moves writePosition to 2, and the window 2..5 ends with
        // that newest sample.
        histLeft[writePosition] = histLeft[writePosition + irLength] = xl;
        histRight[writePosition] = histRight[writePosition + irLength] = xr;
        // Counts successive samples whose two channels are equal bit for bit. Once it reaches
        // irLength both windows are identical; the ceiling stops it from overflowing.
        alikeInputs = std::memcmp (&xl, &xr, sizeof xl) == 0 ? std::min (alikeInputs + 1, (int) maxIrLength) : 0;
        writePosition = writePosition + 1 == irLength ? 0 : writePosition + 1;

        // The count runs on across blocks, so the spacing of rebuilds does not depend on the block
        // size.
        const bool interpolateNow = runningCount % interpolationInterval == 0;
        bool refreshed = false;
        PanGains pans[numMics];
        float gains[numMics];
        // A silent microphone also steps its ramps and rebuilds its response, so it is up to date
        // when switched on again.
        for (int m = 0; m < numMics; ++m)
        {
            auto& mic = mics[m];
            if (mic.settleCounter > 0 && --mic.settleCounter == 0)
            {
                mic.position.setTargetValue (mic.pendingPosition);
                mic.distance.setTargetValue (mic.pendingDistance);
            }
            // These values are dropped on purpose: the calls advance the ramps, and
            // interpolateMicIr() reads where they stand.
            mic.position.getNextValue();
            mic.distance.getNextValue();
            mic.crossFade.getNextValue();
            if (interpolateNow && interpolateMicIr (mic, cabinet, irLength))
                refreshed = true;
            pans[m] = panGains (mic.pan.getNextValue());
            gains[m] = mic.gain.getNextValue();
        }

        // The last irLength inputs, oldest first, are one contiguous run.
        const float* windowLeft = histLeft + writePosition;
        const float* windowRight = histRight + writePosition;
        float left = 0.0f, right = 0.0f;
        if (refreshed)
            compareResponses();
        if (hearA && hearB)
        {
            float y[4];
            if (responsesAlike)
            {
                // y holds A left, A right, B left, B right. With equal responses the pair for A
                // also serves B, and only gain and pan differ.
                convolveOneMic (mics[0].current, windowLeft, windowRight, taps, y);
                y[2] = y[0];
                y[3] = y[1];
            }
            else if (alikeInputs >= irLength)
            {
                float z[2];
                // The roles are swapped here: one window goes through both responses, so z holds
                // one result per microphone, and each serves both channels.
                convolveOneMic (windowLeft, mics[0].current, mics[1].current, taps, z);
                y[0] = y[1] = z[0];
                y[2] = y[3] = z[1];
            }
            else
                convolveTwoMics (mics[0].current, mics[1].current, windowLeft, windowRight, taps, y);
            left = gains[0] * y[0] * pans[0].left + gains[1] * y[2] * pans[1].left;
            right = gains[0] * y[1] * pans[0].right + gains[1] * y[3] * pans[1].right;
        }
        else if (hearA || hearB)
        {
            const int m = hearA ? 0 : 1;
            float y[2];
            convolveOneMic (solo.current, windowLeft, windowRight, taps, y);
            left = gains[m] * y[0] * pans[m].left;
            right = gains[m] * y[1] * pans[m].right;
        }

        // With neither microphone heard this writes silence, but the histories have still been
        // filled, so one switched on later has its past input ready.
        outLeft[i] = left;
        if (outRight != nullptr)
            outRight[i] = right;
        ++runningCount;
    }
}

bool interpolateMicIr (CabinetConvolver::MicState& mic, const MicGridCabinet& cabinet, int irLength)
{
    const float position = mic.position.getCurrentValue();
    const float distance = mic.distance.getCurrentValue();
    const float crossFade = mic.crossFade.getCurrentValue();
    // The fade is compared as well, so a running fade leads to a last rebuild at exactly 1.
    if (position == mic.lastPosition && distance == mic.lastDistance && crossFade == mic.lastCrossFade)
        return false;
    mic.lastPosition = position;
    mic.lastDistance = distance;
    mic.lastCrossFade = crossFade;

    // Position spans five grid steps and distance two. Position 0.5 and distance 0.75 give p0 = 2,
    // fp = 0.5, d0 = 1 and fd = 0.5, so all four weights are 0.25. At 1.0 the index stops one
    // short with a fraction of 1, which keeps the upper neighbour on the grid.
    const float p = std::clamp (position, 0.0f, 1.0f) * 5.0f;
    const int p0 = std::min ((int) p, 4);
    const float fp = p - (float) p0;
    const float d = std::clamp (distance, 0.0f, 1.0f) * 2.0f;
    const int d0 = std::min ((int) d, 1);
    const float fd = d - (float) d0;

    // Neighbouring positions are adjacent in the grid, and neighbouring distances lie numPositions
    // apart.
    const int base = MicGridCabinet::responseIndex (mic.model, d0, p0, mic.speaker);
    const float* __restrict r00 = cabinet.response (base);
    const float* __restrict r01 = cabinet.response (base + 1);
    const float* __restrict r10 = cabinet.response (base + MicGridCabinet::numPositions);
    const float* __restrict r11 = cabinet.response (base + MicGridCabinet::numPositions + 1);
    const float w00 = (1.0f - fd) * (1.0f - fp), w01 = (1.0f - fd) * fp, w10 = fd * (1.0f - fp), w11 = fd * fp;

    float* __restrict out = mic.current;
    const float* __restrict previous = mic.previous;
    const int last = irLength - 1;
    if (crossFade == 1.0f)
    {
        // Writing backwards puts the first response sample at irLength - 1, opposite the newest
        // input in the window, so a plain dot product is the convolution.
        for (int i = 0; i < irLength; ++i)
            out[last - i] = w00 * r00[i] + w01 * r01[i] + w10 * r10[i] + w11 * r11[i];
    }
    else
    {
        for (int i = 0; i < irLength; ++i)
        {
            const float blend = w00 * r00[i] + w01 * r01[i] + w10 * r10[i] + w11 * r11[i];
            // previous is already reversed, hence the same index on both sides. With previous 0.8,
            // blend 0.4 and a fade of 0.25 the result is 0.7.
            out[last - i] = previous[last - i] + (blend - previous[last - i]) * crossFade;
        }
    }
    return true;
}
} // namespace hsAudio
