/*
 * Defines the band centres shared by profile and match bands, the normalising of a curve, and its
 * conversion to and from JSON. Reader and writer use the same rowKeys in the order of
 * ProfileCurve::row(), so a change to either order mixes up the channels of stored curves.
 */
#include "engine/analysis/ProfileCurve.h"

#include <cmath>

namespace
{
const char* const schemaName = "harmosine-profile-v1";
const char* const rowKeys[ProfileCurve::rowCount] = { "linked", "left", "right" };

// Single precision on purpose: every user of the centres agrees on these exact values.
float logSpacedHz (int index, int count)
{
    // Index 0 gives 60 Hz and index count - 1 gives 60 * 200 = 12,000 Hz, so count must be at
    // least 2.
    return 60.0f * std::pow (200.0f, (float) index / (float) (count - 1));
}
} // namespace

float profileBandCentreHz (int i) { return logSpacedHz (i, profileBandCount); }
float matchBandCentreHz (int k) { return logSpacedHz (k, matchBandCount); }

void removeRowMeans (ProfileCurve& curve)
{
    // Each row loses its own mean, so a level difference between left and right is lost too. A row
    // half at -40 dB and half at -20 dB has mean -30 and becomes -10 and +10.
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
    {
        auto& row = curve.row (r);
        double sum = 0.0;
        for (float v : row)
            sum += v;
        const double mean = sum / profileBandCount;
        for (auto& v : row)
            v = (float) (v - mean);
    }
}

ProfileCurve profileCurveFromJson (const juce::var& json)
{
    ProfileCurve curve;
    curve.name = json.getProperty ("name", {}).toString();
    if (curve.name.isEmpty())
        return curve;

    const auto channels = json.getProperty ("channel_profiles", {});
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
    {
        const auto values = channels.getProperty (rowKeys[r], {}).getProperty ("relative_spectrum_db", {});
        // The pointer refers to data held by values, which must therefore outlive the loop below.
        const auto* array = values.getArray();
        if (array == nullptr || array->size() != profileBandCount)
            return curve;

        auto& row = curve.row (r);
        for (int i = 0; i < profileBandCount; ++i)
        {
            const double v = (*array)[i];
            if (! std::isfinite (v) || std::abs (v) > 180.0)
                return curve; // keeps the rows read so far, but stays invalid
            row[(size_t) i] = (float) v;
        }
    }
    curve.valid = true;
    return curve;
}

juce::var profileCurveToJson (const ProfileCurve& curve)
{
    juce::DynamicObject::Ptr channels (new juce::DynamicObject());
    for (int r = 0; r < ProfileCurve::rowCount; ++r)
    {
        juce::Array<juce::var> values;
        values.ensureStorageAllocated (profileBandCount);
        for (float v : curve.row (r))
            values.add ((double) v);

        juce::DynamicObject::Ptr row (new juce::DynamicObject());
        row->setProperty ("relative_spectrum_db", values);
        // The var takes its own reference to the object, which keeps it alive after the local
        // pointer goes.
        channels->setProperty (rowKeys[r], juce::var (row.get()));
    }

    juce::DynamicObject::Ptr root (new juce::DynamicObject());
    // valid and framesUsed are not written, and a curve saved with an empty name is read back as
    // invalid.
    root->setProperty ("name", curve.name);
    root->setProperty ("schema", schemaName);
    root->setProperty ("channel_profiles", juce::var (channels.get()));
    return juce::var (root.get());
}
