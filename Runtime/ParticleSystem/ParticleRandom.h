// The random numbers of particles: a value per particle and property that is
// a pure function of the particle's seed and the property's offset (so any
// range of particles evaluates in any order), the full generator the modules
// keep for emission, the process-wide automatic seed, and the map of a value
// range onto [0, 1].
#pragma once

#include <cstdint>

// One Xorshift128 step of the generator seeded with x, y, z, w =
// x·1812433253 + 1 chained three times; only x and w take part in it.
inline uint32_t ParticleRandomBits(uint32_t seed, uint32_t offset)
{
    const uint32_t x = seed + offset;
    const uint32_t w = x * 1790253981u + 1900727103u;
    const uint32_t t = x ^ (x << 11);
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

// In [0, 1).
inline float ParticleRandom01(uint32_t seed, uint32_t offset)
{
    return static_cast<float>(ParticleRandomBits(seed, offset) & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

inline uint8_t ParticleRandomByte(uint32_t seed, uint32_t offset)
{
    return static_cast<uint8_t>((ParticleRandomBits(seed, offset) >> 15) & 0xFFu);
}

// A full Xorshift128 generator, for the modules that draw a stream of values.
struct ParticleRandomState
{
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u;

    void Seed(uint32_t seed)
    {
        x = seed;
        y = seed * 1812433253u + 1u;
        z = seed * 88293849u + 1812433254u;
        w = seed * 1790253981u + 1900727103u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

inline float RandomBitsTo01(uint32_t bits) { return static_cast<float>(bits & 0x7FFFFFu) * (1.0f / 8388608.0f); }
inline uint8_t RandomBitsToByte(uint32_t bits) { return static_cast<uint8_t>((bits >> 15) & 0xFFu); }

// The next value of a counter that starts at 4919 and lives for the process.
// Main thread only.
uint32_t NextAutoSeed();

// A system's stored seed, or the next automatic one when it stores 0.
inline uint32_t ResolveParticleSeed(uint32_t storedSeed) { return storedSeed != 0 ? storedSeed : NextAutoSeed(); }

struct LinearRange
{
    float scale;
    float offset;
};

// value × scale + offset maps [min, max] onto [0, 1]; equal ends give an
// infinite scale, which the callers accept.
inline LinearRange LinearRangeMap(float min, float max)
{
    const float scale = 1.0f / (max - min);
    return LinearRange{scale, -min * scale};
}
