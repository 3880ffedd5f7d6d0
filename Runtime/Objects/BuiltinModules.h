// The built-in modules' places in the module list. A module above the object
// model puts its registration function into its place before the object
// model starts; a place left empty registers callbacks that do nothing.
#pragma once

struct RuntimeCallbackRegistry;

enum class BuiltinModule
{
    kUI,
    kEmpty,
    kNavigation,
    kAnimation,
    kAudio,
    kParticleSystems,
    kLegacyParticles,
    kPhysics,
    kPhysics2D,
    kTerrain,
    kTerrainPhysics,
    kTextRendering,
    kOcclusionCulling,
    kVR,
    kCount
};

using BuiltinModuleRegistration = void (*)(RuntimeCallbackRegistry& registry);

void SetBuiltinModuleRegistration(BuiltinModule module, BuiltinModuleRegistration registration);
