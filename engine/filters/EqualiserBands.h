#pragma once

// Band layouts of the five-band tone equaliser and the ten-band graphic output
// equaliser. The post effects filter with them and the tone analysis adds their
// response to measured curves, so both must read the same table.
namespace EqualiserBands
{
constexpr int toneBandCount = 5;
constexpr double toneBandHz[toneBandCount] = { 90.0, 250.0, 750.0, 2200.0, 6500.0 };
constexpr double toneBandQ = 0.8;

constexpr int graphicBandCount = 10;
constexpr double graphicBandHz[graphicBandCount] = { 31.25, 62.5, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr double graphicBandQ = 1.4142135623730951;

// Bands above the design range are placed just below Nyquist rather than folded.
inline double limitedBandHz (double bandHz, double sampleRate) noexcept
{
    return bandHz < 0.45 * sampleRate ? bandHz : 0.45 * sampleRate;
}
} // namespace EqualiserBands
