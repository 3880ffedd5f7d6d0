// The particle module's classes.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
// Lists the two component classes with their per-class hooks and hands them to the module macro
// together with the install function; nullptr stands where a class has no such hook.
const ClassListEntry kParticleSystemClasses[] = {
    MOXEL_BUILT_CLASS(ParticleSystem, &ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass),
    MOXEL_BUILT_CLASS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_particlesystem, kParticleSystemClasses, &InstallParticlesModule);
