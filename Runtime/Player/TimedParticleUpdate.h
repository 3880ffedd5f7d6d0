// Particle systems in the frame: the particle system's class set-up creates
// its manager and installs the begin and end of the frame's particle update,
// fed with the time manager's delta time, and the same pair after each single
// scene load; its clean-up removes them.
#pragma once

void InstallParticleSystemHooks();
void RemoveParticleSystemHooks();
