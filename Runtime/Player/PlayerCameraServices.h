// What cameras reach of the areas above them (render textures and their
// pool, the time manager, the player settings, the scripting API's camera
// events, the shell's displays), installed with the engine.
#pragma once

#include <cstdint>

class RenderTexture;

void InstallPlayerCameraServices();
// The renderer update before anything is drawn (the cameras' and a loaded
// scene's): the particle module finishes its update, then renderers update
// their membership in the renderer scene.
void CompleteParticlesAndRenderers();
void UninstallPlayerCameraServices();
// Destroys the process-wide materials of the built-in effect shaders, kept
// by instance ID for the run, so that a later start makes its own.
void CleanupEffectShaderMaterials();
// The render texture an instance ID names, null for none or another kind of
// object: the camera and reflection probe services both take textures by ID.
RenderTexture* ResolveRenderTexture(int32_t instanceID);
