/*
 * Turns the match table into per-channel target gains once per call, then moves the running gains
 * towards them one step per segment and filters that segment. The gains, the targets and the last
 * designed values are kept apart, so a filter is redesigned only when its own gain has really
 * moved.
 */
#include "engine/effects/MatchEqualiser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int redesignInterval = 32;
constexpr double matchQ = 5.0;
} // namespace

void MatchEqualiser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // At 48 kHz this is exp(-32 / 2880), about 0.989, so each step closes roughly 1.1% of the
    // remaining gap.
    smoothing = std::exp (-redesignInterval / (0.06 * sampleRate));
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < matchBandCount; ++k)
            gains[ch][k] = designedDb[ch][k] = 0.0f;
    for (int k = 0; k < matchBandCount; ++k)
    {
        centreHz[k] = matchBandCentreHz (k);
        sections[k] = StereoBiquad();
    }
}

void MatchEqualiser::computeTargets (const MatchEqTable& table, const RigSettings& settings, bool matchActive) noexcept
{
    // An inactive match aims at 0 dB instead of bypassing, so stepGains() can glide it out.
    const float scale = matchActive ? settings.amount : 0.0f;
    const bool unlinked = settings.mode == 2;
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < matchBandCount; ++k)
        {
            float e = table.gainsDb[MatchEqTable::linkedRow][k];
            // With link 0.25, an own gain of 4 dB and a linked gain of 2 dB give 0.75 * 4 + 0.25 *
            // 2 = 3.5 dB. The index relies on the right row following the left one.
            if (unlinked)
                e = (1.0f - settings.link) * table.gainsDb[MatchEqTable::leftRow + ch][k] + settings.link * e;
            targets[ch][k] = e * scale;
        }
}

bool MatchEqualiser::stepGains() noexcept
{
    const double d = smoothing;
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < matchBandCount; ++k)
            gains[ch][k] = (float) (d * gains[ch][k] + (1.0 - d) * targets[ch][k]);

    // Settled gains stop changing bit for bit, so a steady match costs no redesigns.
    bool flat = true;
    for (int k = 0; k < matchBandCount; ++k)
    {
        const float l = gains[0][k], r = gains[1][k];
        // Compared with exact zero, so a match that is fading out is still filtered until its last
        // gain gets there.
        flat = flat && l == 0.0f && r == 0.0f;
        if (l == designedDb[0][k] && r == designedDb[1][k])
            continue;
        BiquadCoefficients left, right;
        makePeakBiquad (left, sampleRate, centreHz[k], matchQ, l);
        // Equal gains share one design, which saves the second set of trigonometry and powers.
        if (r == l)
            right = left;
        else
            makePeakBiquad (right, sampleRate, centreHz[k], matchQ, r);
        sections[k].setCoefficients (left, right);
        designedDb[0][k] = l;
        designedDb[1][k] = r;
    }
    return flat;
}

void MatchEqualiser::process (float* left, float* right, int numSamples, const MatchEqTable& table,
                              const RigSettings& settings, bool matchActive) noexcept
{
    computeTargets (table, settings, matchActive);
    for (int start = 0; start < numSamples; start += redesignInterval)
    {
        // Every band at 0 dB passes the signal as it is; a match that comes starts its
        // filters from rest.
        if (stepGains())
            for (auto& section : sections)
                section.clearState();
        else
            processStereoCascade (sections, matchBandCount, left, right, start, std::min (numSamples, start + redesignInterval));
    }
}
