// The 2D physics module's entries in the engine's module registry: its
// create callback makes the Physics2DManager and installs it as the
// IPhysics2D, its release callback destroys it and installs null.
#pragma once

struct RuntimeCallbackRegistry;

void RegisterPhysics2DModule(RuntimeCallbackRegistry& registry);
// Puts the module's registration into its place of the built-in modules.
void InstallPhysics2DModule();
