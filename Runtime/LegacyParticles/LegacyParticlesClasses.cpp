// The legacy particle module's classes, in registration order; the animator,
// renderer and collider are placeholders.
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kLegacyParticlesClasses[] = {
    MOXEL_COMPONENT(ParticleAnimator, 12, 2),
    MOXEL_BUILT_CLASS(EllipsoidParticleEmitter, &EllipsoidParticleEmitter::InitializeClass, nullptr,
                      &EllipsoidParticleEmitter::CleanupClass),
    MOXEL_COMPONENT(WorldParticleCollider, 76, 2),
    MOXEL_BUILT_CLASS(MeshParticleEmitter, &MeshParticleEmitter::InitializeClass, nullptr,
                      &MeshParticleEmitter::CleanupClass),
    MOXEL_BUILT_CLASS(ParticleEmitter, &ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass),
};
}  // namespace

MOXEL_MODULE(moxel_legacyparticles, kLegacyParticlesClasses, nullptr);
