// The legacy particle module's classes, in registration order.
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// Tells the module system which legacy particle classes exist and which static hooks to run for
// them. The table pairs a class with its initialize and cleanup functions, and the module macro
// takes it whole. ParticleRenderer and WorldParticleCollider have no such hooks and pass null.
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

// The table is local to this source, so it reaches the module system through this line alone.
MOXEL_MODULE(moxel_legacyparticles, kLegacyParticlesClasses, nullptr);
