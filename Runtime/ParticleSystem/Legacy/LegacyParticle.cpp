/*
 * Holds the four generators of the legacy particle classes, along with the bounds, shape and
 * number helpers their stages share. The enum value indexes both the seeds and the generators, so
 * the two arrays must keep its order. Each generator starts from its fixed seed, and reseeding
 * returns it to the start of the same sequence.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr uint32_t kSeedMultiplier = 1812433253u;
// Seeds of the animator, ellipsoid, mesh and base emitter generators.
constexpr uint32_t kSeeds[] = {2, 3, 4, 5};
static_assert(std::size(kSeeds) == static_cast<size_t>(LegacyGenerator::kCount));

LegacyRandom s_Generators[] = {LegacyRandom(kSeeds[0]), LegacyRandom(kSeeds[1]), LegacyRandom(kSeeds[2]),
                               LegacyRandom(kSeeds[3])};
}  // namespace

// An inside-out box: the first position encapsulated becomes both its minimum and its maximum.
void LegacyParticleFrameState::ResetBounds()
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(kInfinity, kInfinity, kInfinity);
    boundsMax = Vector3f(-kInfinity, -kInfinity, -kInfinity);
}

void LegacyParticleFrameState::Encapsulate(const Vector3f& position)
{
    boundsMin = Vector3f(std::min(boundsMin.x, position.x), std::min(boundsMin.y, position.y),
                         std::min(boundsMin.z, position.z));
    boundsMax = Vector3f(std::max(boundsMax.x, position.x), std::max(boundsMax.y, position.y),
                         std::max(boundsMax.z, position.z));
}

Vector3f EllipsoidPoint(float u, float phi, float rho, const Vector3f& radii)
{
    // The circle's radius at height u, for example 0.8 at u = 0.6; the max keeps rounding from
    // giving a negative root.
    const float ring = std::sqrt(std::max(1.0f - u * u, 0.0f));
    return Vector3f(ring * std::cos(phi) * rho * radii.x, ring * std::sin(phi) * rho * radii.y, u * rho * radii.z);
}

float FiniteOrDefault(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

Vector3f FiniteOrDefault(const Vector3f& value, const Vector3f& fallback)
{
    return Vector3f(FiniteOrDefault(value.x, fallback.x), FiniteOrDefault(value.y, fallback.y),
                    FiniteOrDefault(value.z, fallback.z));
}

// Each word derives from the one before. Even seed 0 gives y = 1, so the state is never all zero,
// which a xorshift generator could not leave.
void LegacyRandom::Seed(uint32_t seed)
{
    m_State.x = seed;
    m_State.y = m_State.x * kSeedMultiplier + 1u;
    m_State.z = m_State.y * kSeedMultiplier + 1u;
    m_State.w = m_State.z * kSeedMultiplier + 1u;
}

LegacyRandom& GetLegacyRandom(LegacyGenerator generator)
{
    const auto index = static_cast<size_t>(generator);
    MOXEL_ASSERT(index < std::size(s_Generators));
    return s_Generators[index];
}

void ReseedLegacyRandom(LegacyGenerator generator)
{
    GetLegacyRandom(generator).Seed(kSeeds[static_cast<size_t>(generator)]);
}
