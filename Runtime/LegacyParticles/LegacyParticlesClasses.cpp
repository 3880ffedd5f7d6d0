// The legacy particle components: the mesh emitter is built, the others are
// placeholders.
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
const ClassListEntry kLegacyParticlesClasses[] = {
    MOXEL_COMPONENT(ParticleAnimator, 12, 2),
    MOXEL_COMPONENT(EllipsoidParticleEmitter, 15, 88),
    MOXEL_COMPONENT(WorldParticleCollider, 76, 2),
    MOXEL_BUILT_OVER_PLACEHOLDER(MeshParticleEmitter, MeshParticleEmitter::kParticleEmitterClassID),
    MOXEL_ABSTRACT_COMPONENT(ParticleEmitter, 88, 2),
};
}  // namespace

MOXEL_MODULE(moxel_legacyparticles, kLegacyParticlesClasses, nullptr);
