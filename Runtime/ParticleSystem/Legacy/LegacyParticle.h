// The record the legacy particle stages share, the emitter's per-frame state
// they read, and the four per-class random generators.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"

// An emitter's array never holds more particles than this.
constexpr size_t kMaxLegacyParticles = 16250;

struct LegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

// Written by the emitter each update; the animator, collider and renderer read it.
struct LegacyParticleFrameState
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxSize;
    float grownMaxSize;
    float maxEnergy;
    bool worldSpace;
    bool hasEmitted;
    bool emitting;

    void ResetBounds();
    void Encapsulate(const Vector3f& position);
};

// A point of the unit sphere's direction (u, φ) at the fraction rho of the
// radii: shared by the emission shell and the random velocity.
Vector3f EllipsoidPoint(float u, float phi, float rho, const Vector3f& radii);
// Stored values reach truncations where NaN and infinity have no value.
float FiniteOrDefault(float value, float fallback);
Vector3f FiniteOrDefault(const Vector3f& value, const Vector3f& fallback);

// The particles' Xorshift128 generator with the legacy seeding; values are
// 23-bit fractions in [0, 1).
class LegacyRandom
{
public:
    explicit LegacyRandom(uint32_t seed) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextWord() { return m_State.Next(); }
    float Next01() { return RandomBitsTo01(NextWord()); }
    // a weighted by the draw, b by its complement.
    float Range(float a, float b)
    {
        const float r = Next01();
        return a * r + b * (1.0f - r);
    }

private:
    ParticleRandomState m_State;
};

enum class LegacyGenerator
{
    kAnimator,
    kEllipsoidEmitter,
    kMeshEmitter,
    kEmitter,
    kCount
};

// Process-wide, one per class, main thread only.
LegacyRandom& GetLegacyRandom(LegacyGenerator generator);
void ReseedLegacyRandom(LegacyGenerator generator);
