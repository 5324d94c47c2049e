/*
 * Turns coordinates and a seed into repeatable pseudo-random numbers. The lattice functions keep
 * no state: hashes become lattice values, which are blended into smooth noise and then summed over
 * octaves. Rng instead advances a stored state, so its results depend on the order of calls.
 */
#include "tools/artwork/Noise.h"

#include <cmath>

namespace vevArt
{
uint32_t hash32 (uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

uint32_t hash2 (int x, int y, uint32_t seed)
{
    return hash32 ((uint32_t) x * 0x8da6b343u ^ hash32 ((uint32_t) y * 0xd8163841u ^ seed));
}

// Folds in one byte at a time, so the order of characters matters. The text must be non-null and
// zero-terminated.
uint32_t seedFromText (const char* text)
{
    uint32_t h = 2166136261u;
    for (; *text != 0; ++text)
        h = (h ^ (uint8_t) *text) * 16777619u;
    return h;
}

float latticeValue (int x, int y, uint32_t seed)
{
    // Keeping 24 bits lets the float hold the integer exactly, so the largest result stays below 1
    // instead of rounding up to it.
    return (float) (hash2 (x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise (float x, float y, uint32_t seed)
{
    const float fx = std::floor (x), fy = std::floor (y);
    const int ix = (int) fx, iy = (int) fy;
    float tx = x - fx, ty = y - fy;
    // The easing curve has zero slope at 0 and 1, which hides creases along cell borders.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = latticeValue (ix, iy, seed), b = latticeValue (ix + 1, iy, seed);
    const float c = latticeValue (ix, iy + 1, seed), d = latticeValue (ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fractalNoise (float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        // Each octave gets its own seed so that the layers do not repeat one pattern. Octaves must
        // be at least 1, or the final division is 0 / 0.
        sum += amplitude * valueNoise (x, y, seed + (uint32_t) o * 1013u);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

uint32_t Rng::next()
{
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return (uint32_t) ((z ^ (z >> 31)) >> 32);
}

float Rng::uniform()
{
    return (float) (next() >> 8) * (1.0f / 16777216.0f);
}

float Rng::range (float low, float high)
{
    return low + (high - low) * uniform();
}
} // namespace vevArt
