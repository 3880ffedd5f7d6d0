// The animation module's entry into the engine: its registration in the
// built-in module list, whose create callback installs the property binding
// cache, the skinning-pose hook and KinetraAnimation as the engine's
// IAnimation, and whose release callback takes them down again.
#pragma once

struct RuntimeCallbackRegistry;

// Puts RegisterAnimationModule into the animation module's place.
void InstallAnimationModule();
void RegisterAnimationModule(RuntimeCallbackRegistry& registry);

void CreateAnimationModule();
void ReleaseAnimationModule();
