// What cameras reach of the areas above them (render textures and their
// pool, the time manager, the player settings, the scripting API's camera
// events, the shell's displays), installed with the engine.
#pragma once

void InstallPlayerCameraServices();
void UninstallPlayerCameraServices();
