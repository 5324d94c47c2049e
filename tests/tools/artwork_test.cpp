// Checks the shipped product content: the artwork that the build paints (names,
// formats, sizes, and the geometry the editor relies on) and the committed cabinet
// impulse responses (format, length, and the broad shape of a guitar cabinet).

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <complex>

namespace
{
juce::File sourceDir()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VEV_SOURCE_DIR", VEV_TEST_SOURCE_DIR));
}

juce::File artworkDir() { return juce::File (VEV_TEST_ARTWORK_DIR); }

juce::StringArray manifest()
{
    juce::StringArray names;
    names.addLines (sourceDir().getChildFile ("tools/artwork/manifest.txt").loadFileAsString());
    names.trim();
    names.removeEmptyStrings();
    return names;
}

juce::String resourceName (const juce::String& file)
{
    return file.removeCharacters ("-").replaceCharacter ('.', '_');
}

juce::Image decode (const juce::String& file)
{
    return juce::ImageFileFormat::loadFrom (artworkDir().getChildFile (file));
}

float meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
        {
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
            ++count;
        }
    return (float) (sum / count);
}

bool cornersTransparent (const juce::Image& image)
{
    const int w = image.getWidth() - 1, h = image.getHeight() - 1;
    return image.getPixelAt (0, 0).getAlpha() == 0 && image.getPixelAt (w, 0).getAlpha() == 0
        && image.getPixelAt (0, h).getAlpha() == 0 && image.getPixelAt (w, h).getAlpha() == 0;
}
} // namespace

TEST (Artwork, ManifestNamesAreTheResourceNamesInInventoryOrder)
{
    const char* const expected[] = {
        "ampcleanv3_png", "ampbritishv3_png", "amp515rigv3_png", "amp515redv3_png", "amp515bluev3_png",
        "ampmegafourv3_png", "ampslow1000v3_png", "ampsexiv3_png", "ampsynthv3_png", "ampcrunchlabv3_png",
        "ampbluecurrentv3_png", "ampheavymetalv3_png", "ampheadv1_png", "heavymetalv1_png",
        "ampknobcleanv1_png", "ampknobbritishv1_png", "ampknob515rigv1_png", "ampknob515redv1_png",
        "ampknob515bluev1_png", "ampknobmegafourv1_png", "ampknobslow1000v1_png", "ampknobsexiv1_png",
        "ampknobsynthv1_png", "ampknobcrunchlabv1_png", "ampknobbluecurrentv1_png", "ampknobheavymetalv1_png",
        "cabinetv1_png", "cabgreenbackv2_png", "cabvintage30v2_png", "cabmesav30v2_png", "cabevmv2_png",
        "cabcrunchv2_png", "cabbluev2_png",
        "pedalv1_png", "pedalgoldv3_png", "pedalboostv3_png", "pedalwahv3_png", "pedalgreen9v3_png",
        "pedalsun1v3_png", "pedalcompressorv3_png", "pedaloctavev3_png", "pedalknobcapv1_png",
        "spacedelayv1_png", "spacechorusv1_png", "spacereverbv1_png",
        "mic57v1_png", "mic409v1_png", "mic421v1_png", "mic184v1_png", "mic414v1_png", "mic4006v1_png",
        "mic67v1_png", "mic121v1_png", "mic160v1_png",
        "Vevudururappiconv1_png",
    };
    const auto names = manifest();
    ASSERT_EQ (names.size(), 72);
    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_EQ (resourceName (names[i]), juce::String (expected[i])) << "position " << i;
    EXPECT_EQ (names[54], juce::String ("Vevudurur-app-icon-v1.png"));
    EXPECT_TRUE (names[55].endsWith (".svg"));
    for (int i = 56; i < 72; ++i)
        EXPECT_TRUE (names[i].endsWith (".jpg")) << names[i];
}

TEST (Artwork, EveryListedFileIsWrittenAndTheSetStaysModest)
{
    juce::int64 total = 0;
    for (auto& name : manifest())
    {
        const auto file = artworkDir().getChildFile (name);
        ASSERT_TRUE (file.existsAsFile()) << name;
        EXPECT_GT (file.getSize(), 500) << name;
        total += file.getSize();
    }
    EXPECT_LT (total, 30 * 1024 * 1024);
}

TEST (Artwork, ImagesHaveTheGeometryTheEditorAssumes)
{
    struct Kind
    {
        int first, count;
        float minAspect, maxAspect;    // width / height
        int minHeight;
        bool transparentCorners;
    };
    const Kind kinds[] = {
        { 0, 14, 2.9f, 3.1f, 360, false },     // amp faces, opaque
        { 14, 12, 1.0f, 1.0f, 128, true },     // amp knobs
        { 26, 7, 1.3f, 1.6f, 200, true },      // cabinets
        { 33, 8, 0.6f, 0.7f, 242, true },      // pedal faces
        { 41, 1, 1.0f, 1.0f, 64, true },       // pedal knob cap
        { 42, 3, 0.66f, 0.72f, 406, true },    // effect faces, stretched to 280 x 406
        { 45, 9, 0.6f, 0.66f, 152, true },     // microphones
        { 54, 1, 1.0f, 1.0f, 256, true },      // application icon
    };
    const auto names = manifest();
    for (auto& kind : kinds)
        for (int i = kind.first; i < kind.first + kind.count; ++i)
        {
            const auto image = decode (names[i]);
            ASSERT_TRUE (image.isValid()) << names[i];
            const float aspect = (float) image.getWidth() / (float) image.getHeight();
            EXPECT_GE (aspect, kind.minAspect - 1e-3f) << names[i];
            EXPECT_LE (aspect, kind.maxAspect + 1e-3f) << names[i];
            EXPECT_GE (image.getHeight(), kind.minHeight) << names[i];
            if (kind.transparentCorners)
                EXPECT_TRUE (cornersTransparent (image)) << names[i];
            else
                EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255) << names[i];
        }
}

TEST (Artwork, AmpFaceCaptionSamplesAreClearlyLightOrDark)
{
    // The editor picks dark or light knob captions from the face pixel at half the width
    // and 82 % of the height, with the threshold 0.45; a sample near it would make the
    // choice fragile.
    const auto names = manifest();
    for (int i = 0; i < 14; ++i)
    {
        const auto face = decode (names[i]);
        const float brightness = face.getPixelAt (face.getWidth() / 2, face.getHeight() * 82 / 100).getPerceivedBrightness();
        EXPECT_GT (std::abs (brightness - 0.45f), 0.08f) << names[i];
    }
}

TEST (Artwork, AmpKnobPointersAreAtTwelveOClock)
{
    // The pointer is a thin line on the vertical axis above the centre: the pixel on
    // the axis differs from its neighbours a little to either side at the same height.
    const auto names = manifest();
    for (int i = 14; i < 26; ++i)
    {
        const auto knob = decode (names[i]);
        const int w = knob.getWidth(), h = knob.getHeight();
        const int y = h * 3 / 10;
        const auto onAxis = knob.getPixelAt (w / 2, y);
        const auto left = knob.getPixelAt (w / 2 - w / 12, y), right = knob.getPixelAt (w / 2 + w / 12, y);
        auto distance = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getFloatRed() - b.getFloatRed()) + std::abs (a.getFloatGreen() - b.getFloatGreen())
                 + std::abs (a.getFloatBlue() - b.getFloatBlue());
        };
        EXPECT_GT (std::min (distance (onAxis, left), distance (onAxis, right)), 0.3f) << names[i];
        // The knob is symmetric left-right apart from lighting, so the pointer is not elsewhere.
        const auto belowCentre = knob.getPixelAt (w / 2, h - y);
        EXPECT_GT (distance (onAxis, belowCentre), 0.3f) << names[i];
    }
}

TEST (Artwork, EffectFacesAreLightForChorusAndDarkForDelayAndReverb)
{
    const auto names = manifest();
    EXPECT_LT (meanBrightness (decode (names[42])), 0.35f);
    EXPECT_GT (meanBrightness (decode (names[43])), 0.6f);
    EXPECT_LT (meanBrightness (decode (names[44])), 0.35f);
}

TEST (Artwork, LogoAndArtistPicturesDecode)
{
    const auto names = manifest();
    auto svg = juce::XmlDocument::parse (artworkDir().getChildFile (names[55]));
    ASSERT_NE (svg, nullptr);
    EXPECT_TRUE (svg->hasTagName ("svg"));
    for (int i = 56; i < 72; ++i)
    {
        const auto image = decode (names[i]);
        EXPECT_TRUE (image.isValid()) << names[i];
        EXPECT_GE (image.getWidth(), 64) << names[i];
    }
}

namespace
{
double levelDb (const juce::AudioBuffer<float>& ir, double hz)
{
    // Plain DFT at one frequency, averaged over a third of an octave so that single
    // comb notches do not decide the result.
    double power = 0.0;
    const int points = 7;
    for (int k = 0; k < points; ++k)
    {
        const double f = hz * std::pow (2.0, ((double) k / (points - 1) - 0.5) / 3.0);
        std::complex<double> sum;
        const double w = 2.0 * juce::MathConstants<double>::pi * f / 48000.0;
        for (int n = 0; n < ir.getNumSamples(); ++n)
            sum += (double) ir.getSample (0, n) * std::polar (1.0, -w * n);
        power += std::norm (sum);
    }
    return 10.0 * std::log10 (power / points + 1e-30);
}

const char* const cabinetFiles[] = { "Greenback606.wav", "Greenback57.wav", "Vintage3057.wav", "MesaV30SM57.wav", "EVM12L4x12Blend.wav" };

std::unique_ptr<juce::AudioFormatReader> openCabinet (juce::AudioFormatManager& formats, const char* name)
{
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (
        formats.createReaderFor (sourceDir().getChildFile ("resources/cabinets").getChildFile (name)));
}

// The first 150 ms carry the cabinet; that is what the engine reads and what is analysed here.
juce::AudioBuffer<float> cabinetHead (juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> ir (1, 7200);
    reader.read (&ir, 0, 7200, 0, true, false);
    return ir;
}
} // namespace

TEST (CabinetImpulses, AreMono48kHzAndShapedLikeGuitarCabinets)
{
    juce::int64 totalBytes = 0;
    for (auto* name : cabinetFiles)
    {
        totalBytes += sourceDir().getChildFile ("resources/cabinets").getChildFile (name).getSize();
        juce::AudioFormatManager formats;
        const auto reader = openCabinet (formats, name);
        ASSERT_NE (reader, nullptr) << name;
        EXPECT_EQ (reader->sampleRate, 48000.0) << name;
        EXPECT_EQ (reader->numChannels, 1u) << name;
        EXPECT_GE (reader->lengthInSamples, 7200) << name;   // 150 ms, what the microphone grid reads

        const auto ir = cabinetHead (*reader);
        EXPECT_GT (ir.getMagnitude (0, 0, 7200), 0.5f) << name;
        EXPECT_LE (ir.getMagnitude (0, 0, 7200), 1.0f) << name;

        const double at1k = levelDb (ir, 1000.0);
        const double resonance = std::max ({ levelDb (ir, 90.0), levelDb (ir, 110.0), levelDb (ir, 125.0) });
        const double presence = std::max ({ levelDb (ir, 2000.0), levelDb (ir, 2800.0), levelDb (ir, 3600.0) });
        EXPECT_GT (resonance - at1k, 2.0) << name;
        EXPECT_LT (levelDb (ir, 40.0) - resonance, -6.0) << name;
        EXPECT_GT (presence - at1k, 2.0) << name;
        EXPECT_LT (levelDb (ir, 10000.0) - presence, -24.0) << name;
        EXPECT_LT (levelDb (ir, 14000.0) - presence, -35.0) << name;
    }
    EXPECT_GT (totalBytes, 200000);
    EXPECT_LT (totalBytes, 500000);
}

TEST (CabinetImpulses, FallBelowSixtyDecibelsUnderTheirPeakAboveSixteenKilohertz)
{
    // A guitar speaker has nothing left up there; a floor of fizz would be heard as hiss on every note.
    for (auto* name : cabinetFiles)
    {
        juce::AudioFormatManager formats;
        const auto reader = openCabinet (formats, name);
        ASSERT_NE (reader, nullptr) << name;
        const auto ir = cabinetHead (*reader);
        double peak = -1e9;
        for (int band = 0; band <= 21; ++band)                 // third octaves, 63 Hz .. 8 kHz
            peak = std::max (peak, levelDb (ir, 63.0 * std::pow (2.0, band / 3.0)));
        for (const double hz : { 16000.0, 18000.0, 20000.0 })
            EXPECT_LT (levelDb (ir, hz) - peak, -60.0) << name << " at " << hz << " Hz";
    }
}
