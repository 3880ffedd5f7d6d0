// RuntimeCallbackRegistry: the engine's optional modules put their callbacks
// into four fixed lists of 24 slots: create callbacks (run at engine start),
// early callbacks (run by no phase), release callbacks (run at shutdown) and
// callbacks that receive the registry once the modules are registered.
#pragma once

struct RuntimeCallbackRegistry
{
    static constexpr int kSlotCount = 24;
    using Callback = void (*)();
    using RegistryCallback = void (*)(RuntimeCallbackRegistry& registry);

    Callback create[kSlotCount];
    Callback early[kSlotCount];
    Callback release[kSlotCount];
    RegistryCallback modulesRegistered[kSlotCount];
    bool areModulesRegistered;

    // Each callback goes to the first free slot of its list; a full list drops it.
    void RegisterModule(Callback earlyCallback, Callback createCallback, Callback releaseCallback);

    // Once: registers the built-in modules, runs the pending static
    // initialisers and calls the fourth list.
    static void EnsureModulesRegistered(RuntimeCallbackRegistry& registry);

    void CallCreateCallbacks() const;
    void CallReleaseCallbacks() const;
};

// Made zero-filled on first access; freed by the start-up registry's clean-up pass.
RuntimeCallbackRegistry& GetRuntimeCallbackRegistry();

// The built-in modules in their fixed order: UI, one without content, then
// navigation, animation, audio, particle systems, legacy particles, physics,
// 2D physics, terrain, terrain physics, text rendering, occlusion culling, VR.
void RegisterBuiltinModules(RuntimeCallbackRegistry& registry);
