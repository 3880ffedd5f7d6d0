// The legacy particle module's classes, in registration order.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"

namespace
{
// A null slot means the class has no static setup or teardown to run, as for the renderer and the
// collider. The emitter and animator pairs register a scene-load reseed and take it back.
// MeshParticleEmitter stands ahead of its base ParticleEmitter, so the order is not base first.
const ClassListEntry kLegacyParticlesClasses[] = {
    MOXEL_BUILT_CLASS(ParticleAnimator, &ParticleAnimator::InitializeClass, nullptr, &ParticleAnimator::CleanupClass),
    MOXEL_BUILT_CLASS(EllipsoidParticleEmitter, &EllipsoidParticleEmitter::InitializeClass, nullptr,
                      &EllipsoidParticleEmitter::CleanupClass),
    MOXEL_BUILT_CLASS(ParticleRenderer, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(WorldParticleCollider, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MeshParticleEmitter, &MeshParticleEmitter::InitializeClass, nullptr,
                      &MeshParticleEmitter::CleanupClass),
    MOXEL_BUILT_CLASS(ParticleEmitter, &ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass),
};
}  // namespace

// Names the module and hands it the table above; a new legacy particle class needs a row there.
MOXEL_MODULE(moxel_legacyparticles, kLegacyParticlesClasses, nullptr);
