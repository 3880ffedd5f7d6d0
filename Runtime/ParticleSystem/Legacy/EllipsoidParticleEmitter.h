// EllipsoidParticleEmitter: starts legacy particles in an ellipsoid shell
// around the emitter, optionally spinning them around its axes.
#pragma once

#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

// Adds the shell's shape and the tangent velocity to the base emitter, and overrides only how new
// particles are initialized.
class EllipsoidParticleEmitter : public ParticleEmitter
{
    DECLARE_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15, false)
public:
    EllipsoidParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    // Initializes the entries from first to the end of the array; earlier ones are left alone.
    void InitParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                       size_t first) override;

    void SetEllipsoid(const Vector3f& radii, float minEmitterRange);
    void SetTangentVelocity(const Vector3f& velocity) { m_TangentVelocity = velocity; }

private:
    Vector3f m_Ellipsoid = Vector3f(1, 1, 1);
    // The inner boundary as a share of the volume, not of the radius: 0 fills the whole ellipsoid,
    // 1 leaves only its surface.
    float m_MinEmitterRange = 0.0f;
};
