// The reflection-probe manager's entries into the texture, shader and object
// areas of the running player, and the camera's entries for rendering into
// cube maps and cube render textures.
#pragma once

void InstallPlayerReflectionProbeServices();
void UninstallPlayerReflectionProbeServices();
