#pragma once

#include <cstdint>

// Deterministic hash noise: every texture is a pure function of its seed, so the
// artwork is byte-identical from build to build and machine to machine.
namespace vevArt
{
uint32_t hash32 (uint32_t x);
uint32_t hash2 (int x, int y, uint32_t seed);
uint32_t seedFromText (const char* text);

// Uniform value in [0, 1) for a lattice point.
float latticeValue (int x, int y, uint32_t seed);

// Smooth value noise in [0, 1]; one lattice cell per unit.
float valueNoise (float x, float y, uint32_t seed);

// Fractal sum of valueNoise, normalised to [0, 1].
float fractalNoise (float x, float y, uint32_t seed, int octaves);

// Small sequential generator for placing things (fibres, sparkles, strokes).
class Rng
{
public:
    explicit Rng (uint32_t seed) : state (0x9e3779b97f4a7c15ull ^ seed) {}
    uint32_t next();
    float uniform();                        // [0, 1)
    float range (float low, float high);

private:
    uint64_t state;
};
} // namespace vevArt
