// The particle module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/ParticleSystem/MeshParticleEmitter.h"

namespace
{
const ClassListEntry kParticleSystemClasses[] = {
    MOXEL_COMPONENT(ParticleSystem, 198, 2),
    MOXEL_COMPONENT(ParticleAnimator, 12, 2),
    MOXEL_COMPONENT(EllipsoidParticleEmitter, 15, 88),
    MOXEL_COMPONENT(WorldParticleCollider, 76, 2),
    MOXEL_BUILT_OVER_PLACEHOLDER(MeshParticleEmitter, MeshParticleEmitter::kParticleEmitterClassID),
    MOXEL_ABSTRACT_COMPONENT(ParticleEmitter, 88, 2),
};
}  // namespace

MOXEL_MODULE(moxel_particlesystem, kParticleSystemClasses, nullptr);
