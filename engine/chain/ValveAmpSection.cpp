/*
 * Renders the selected valve preamps on an oversampled block and blends them with the dry input.
 * prepare sizes the buffers, setTargets and setToneControls carry the settings over, and process
 * advances the ramps at the base rate, finds where each variant is audible, runs only those
 * stretches and mixes them. When both channels carry identical input, one channel's work serves
 * both.
 */
#include "engine/chain/ValveAmpSection.h"

#include <algorithm>
#include <cstring>

namespace
{
void sizeRamp (std::vector<float>& v, int length)
{
    // Old contents survive when the length is unchanged, which is harmless because process fills
    // the part it uses before reading it.
    if ((int) v.size() != length)
        v.assign ((size_t) length, 0.0f);
}

// Fills out[0..n) with the smoother's next n values.
void advance (EffectSmoother& s, float* __restrict out, int n) noexcept
{
    if (! s.isSmoothing())
    {
        std::fill_n (out, n, s.getTargetValue());
        return;
    }
    for (int i = 0; i < n; ++i)
        out[i] = s.getNextValue();
}
} // namespace

void ValveAmpSection::prepare (double sampleRate, int blockSize, int oversampling)
{
    factor = std::max (1, oversampling);
    for (auto& bank : preamps)
        bank.prepare (sampleRate * factor);
    // Both banks have just been prepared alike, so every variant may be shared again. Only
    // preparation restores this; a variant that has parted stays apart until then.
    inLockstep.fill (true);

    for (auto& w : weights)
        prepareEffectSmoother (w, sampleRate, w.getTargetValue());
    prepareEffectSmoother (drive, sampleRate, 0.65f);
    prepareEffectSmoother (master, sampleRate, master.getTargetValue());
    prepareEffectSmoother (ampOn, sampleRate, 1.0f);

    for (auto& r : weightRamp)
        sizeRamp (r, blockSize);
    sizeRamp (driveRamp, blockSize);
    sizeRamp (masterRamp, blockSize);
    sizeRamp (ampOnRamp, blockSize);
    sizeRamp (wet, blockSize * factor);
}

void ValveAmpSection::setTargets (const RigSettings& s, bool snapNow) noexcept
{
    const auto target = [snapNow] (EffectSmoother& smoother, float value)
    {
        if (snapNow)
            chain::snap (smoother, value);
        else
            smoother.setTargetValue (value);
    };
    target (drive, s.drive);
    target (master, s.master);
    target (ampOn, s.ampOn ? 1.0f : 0.0f);
    // An amp outside 0..4 weights every variant 0, so the amp-on blend fades to silence.
    for (int k = 0; k < numVariants; ++k)
        target (weights[(size_t) k], s.amp == k ? 1.0f : 0.0f);
}

void ValveAmpSection::setToneControls (const RigSettings& s) noexcept
{
    for (auto& bank : preamps)
        bank.setToneControls (s.bass, s.middle, s.treble, s.presence, s.resonance);
}

void ValveAmpSection::process (juce::dsp::AudioBlock<float>& block) noexcept
{
    const int numUp = (int) block.getNumSamples();
    // The ramps have one value per base-rate sample: with a ratio of 4, a block of 2048 samples
    // uses 512 of them.
    const int numBase = std::min (numUp / factor, (int) driveRamp.size());
    jassert (numBase * factor == numUp);
    const int numChannels = std::min ((int) block.getNumChannels(), 2);

    // All ramps advance before the early return below, so they keep time even through blocks in
    // which the valves are not run.
    advance (drive, driveRamp.data(), numBase);
    advance (master, masterRamp.data(), numBase);
    advance (ampOn, ampOnRamp.data(), numBase);

    // Within one block a weight ramps one way only, so the base-rate samples where it is
    // above 0 form one run [first, last).
    int first[numVariants], last[numVariants];
    for (int v = 0; v < numVariants; ++v)
    {
        float* w = weightRamp[(size_t) v].data();
        advance (weights[(size_t) v], w, numBase);
        // Weights of 0.5, 0.25, 0, 0 give the run [0, 2). If all are 0, both ends meet at numBase
        // and the variant is skipped, its preamp state left as it was.
        int a = 0, b = numBase;
        while (a < b && w[a] <= 0.0f)
            ++a;
        while (b > a && w[b - 1] <= 0.0f)
            --b;
        first[v] = a;
        last[v] = b;
    }

    // With the amp-on blend at 0 for the whole block the valves cannot be heard.
    if (std::all_of (ampOnRamp.begin(), ampOnRamp.begin() + numBase, [] (float g) { return g <= 0.0f; }))
        return;

    // A mono guitar on both channels: the first channel's valves serve both, with the same
    // result, as long as every variant that plays is in lockstep.
    bool shareChannels = numChannels == 2
                         && std::memcmp (block.getChannelPointer (0), block.getChannelPointer (1), sizeof (float) * (size_t) numUp) == 0;
    for (int v = 0; v < numVariants; ++v)
        shareChannels = shareChannels && (first[v] >= last[v] || inLockstep[(size_t) v]);
    if (! shareChannels && numChannels == 2)
        for (int v = 0; v < numVariants; ++v)
            if (first[v] < last[v] && inLockstep[(size_t) v])
            {
                // The second preamp has not been run so far, so its own state is out of date.
                // Copying the first's, before either processes this block, gives it the history it
                // would have had and avoids a jump.
                preamps[1][v] = preamps[0][v];
                inLockstep[(size_t) v] = false;
            }

    const float* __restrict d = driveRamp.data();
    const float* __restrict m = masterRamp.data();
    const float* __restrict on = ampOnRamp.data();
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* __restrict x = block.getChannelPointer ((size_t) ch);
        if (ch == 1 && shareChannels)
        {
            // Channel 0 is finished by now, dry blend included, so its output can be copied as it
            // stands.
            std::copy_n (block.getChannelPointer (0), numUp, x);
            continue;
        }
        // The variants add up in a separate buffer because each must read the untouched input from
        // x; x is overwritten only after the last one has run.
        float* __restrict sum = wet.data();
        std::fill_n (sum, numUp, 0.0f);
        for (int v = 0; v < numVariants; ++v)
        {
            auto& preamp = preamps[(size_t) ch][v];
            const float* __restrict w = weightRamp[(size_t) v].data();
            for (int i = first[v]; i < last[v]; ++i)
                for (int k = i * factor; k < (i + 1) * factor; ++k)
                    sum[k] += w[i] * preamp.processSample (x[k], d[i], m[i]);
        }
        for (int i = 0; i < numBase; ++i)
            for (int k = i * factor; k < (i + 1) * factor; ++k)
                x[k] += (sum[k] - x[k]) * on[i];
    }
}
