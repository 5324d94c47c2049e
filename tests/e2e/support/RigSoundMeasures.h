#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the end-to-end test measures of a recorded output against the dry signal that was
// played into the application: level, sanity, and how far it is from a copy of the input.
struct RigSoundMeasures
{
    bool finite = true;
    float peak = 0.0f;               // largest absolute sample of the whole recording
    double phraseRms = 0.0;          // while the phrase plays, aligned by the round-trip lag
    double preRollRms = 0.0;         // before the first note reached the application
    int lagSamples = 0;              // round trip through the server and the application
    double correlation = 0.0;        // |normalised cross-correlation| with the dry phrase at that lag
    double spectralDistanceDb = 0.0; // RMS difference of the level-normalised third-octave spectra

    // Louder than -60 dBFS while the guitar plays.
    bool audible() const { return phraseRms >= 1.0e-3; }
    // About 10 dB louder during the phrase than before it: the output answers the guitar.
    bool followsInput() const { return phraseRms >= 3.0 * preRollRms; }
    // Not the input passed through with a gain: either the waveform or the spectral shape moved.
    bool differsFromInput() const { return correlation < 0.9 || spectralDistanceDb >= 3.0; }

    std::string describe() const;
};

// dry and recorded share one timeline (the recording started with the first played
// sample); the phrase occupies [phraseStart, phraseStart + phraseLength) of dry.
RigSoundMeasures measureRigSound (const std::vector<float>& dry, const std::vector<float>& recorded,
                                  std::size_t phraseStart, std::size_t phraseLength, double sampleRate,
                                  int maxLagSamples);

double toDecibels (double gain);
