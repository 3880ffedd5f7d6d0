// The thirteen modules whose operations this build does not run: each is
// its switch alone, so the core's call sites skip them.
#pragma once

#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

MOXEL_PARTICLE_SWITCH_MODULE(ShapeModule, true);
MOXEL_PARTICLE_SWITCH_MODULE(SizeModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(RotationModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(ColorModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(UVModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(VelocityModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(ForceModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(ExternalForcesModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(ClampVelocityModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(SizeBySpeedModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(RotationBySpeedModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(ColorBySpeedModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(CollisionModule, false);
MOXEL_PARTICLE_SWITCH_MODULE(SubModule, false);
