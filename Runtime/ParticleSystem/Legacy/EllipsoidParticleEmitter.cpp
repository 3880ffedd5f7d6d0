/*
 * Places newly emitted particles at random points of an ellipsoid shell and adds a velocity
 * derived from each point's offset. InitParticles does the work for each particle, mixing its own
 * draws with the base class's Draw helpers, all from one generator. That generator is shared by
 * all emitters of this class and is reseeded through a scene-load callback, so the number and
 * order of draws decide every later value. Radii and inner range pass through SetEllipsoid both
 * when set and after loading.
 */
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"

#include <cmath>
#include <numbers>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr float kMinTangentLength = 1e-5f;

void ReseedEllipsoidRandom() { ReseedLegacyRandom(LegacyGenerator::kEllipsoidEmitter); }

// The unit direction scaled by the speed, or nothing when the offset is too
// short to give a direction.
Vector3f TangentTerm(const Vector3f& direction, float length, float speed)
{
    return length > kMinTangentLength ? direction * (speed / length) : Vector3f(0, 0, 0);
}
}  // namespace

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kMetaScriptVisible);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
    // Loaded values go through the setter too, so a stored NaN or infinity does not reach the
    // spawn arithmetic.
    if constexpr (TransferFunction::kIsReading)
        SetEllipsoid(m_Ellipsoid, m_MinEmitterRange);
}

IMPLEMENT_OBJECT_TRANSFERS(EllipsoidParticleEmitter)

void EllipsoidParticleEmitter::InitializeClass() { GetGlobalCallbacks().didLoadScene.Register(&ReseedEllipsoidRandom); }

void EllipsoidParticleEmitter::CleanupClass() { GetGlobalCallbacks().didLoadScene.Unregister(&ReseedEllipsoidRandom); }

// Each component is replaced on its own: radii of (NaN, 2, 3) become (1, 2, 3).
void EllipsoidParticleEmitter::SetEllipsoid(const Vector3f& radii, float minEmitterRange)
{
    m_Ellipsoid = FiniteOrDefault(radii, Vector3f(1, 1, 1));
    m_MinEmitterRange = FiniteOrDefault(minEmitterRange, 0.0f);
}

void EllipsoidParticleEmitter::InitParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity,
                                             const Matrix3x3f& rotation, size_t first)
{
    LegacyRandom& random = GetLegacyRandom(LegacyGenerator::kEllipsoidEmitter);
    const SpawnFrame frame = CurrentSpawnFrame(baseVelocity, rotation);
    for (size_t i = first; i < particles.size(); ++i)
    {
        LegacyParticle& particle = particles[i];
        DrawEnergy(particle, random, frame.deltaTime);
        DrawStartPlace(particle, random, frame);

        // A uniform u, the height along z, together with a uniform angle spreads directions evenly
        // over the sphere.
        const float u = 1.0f - 2.0f * random.Next01();
        const float phi = (1.0f - random.Next01()) * 2.0f * std::numbers::pi_v<float>;
        const float r = random.Next01();
        // The cube root spreads points evenly through the volume instead of crowding the centre.
        // With a range of 0.125, rho runs from 1 at r = 0 down towards 0.5.
        const Vector3f offset = EllipsoidPoint(u, phi, std::cbrt(m_MinEmitterRange * r + (1.0f - r)), m_Ellipsoid);
        particle.position += rotation.MultiplyVector3(offset);

        DrawMotion(particle, random, frame, frame.baseVelocity);
        const Vector3f tangent =
            TangentTerm(Vector3f(offset.z, 0, -offset.x), std::sqrt(offset.x * offset.x + offset.z * offset.z),
                        m_TangentVelocity.x) +
            TangentTerm(Vector3f(offset.x, 0, -offset.y), std::sqrt(offset.x * offset.x + offset.y * offset.y),
                        m_TangentVelocity.y) +
            TangentTerm(offset, std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z),
                        m_TangentVelocity.z);
        // Worked out from the unrotated offset, so it needs the same rotation the offset received.
        particle.velocity += rotation.MultiplyVector3(tangent);
        DrawSize(particle, random);
    }
}
