// Legacy particles in the frame: the emitter class's set-up installs the
// legacy particle update, fed with the time manager's delta time, in the
// frame and after each single scene load; its clean-up removes both.
#pragma once

void InstallLegacyParticleHooks();
void RemoveLegacyParticleHooks();
