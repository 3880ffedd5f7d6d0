// What lights and reflection probes need of the scene's render settings,
// which stand above them: the settings' class sets the entries when it is
// initialized and clears them at its clean-up. An entry left null gives the
// neutral answer named beside it.
#pragma once

#include <cstdint>

class Light;

struct LightingSceneHooks
{
    // The scene's spot cookie (an instance ID) for spot lights without one
    // of their own; none (0) without it.
    int32_t (*spotCookie)() = nullptr;
    // The scene's reflection bounces as set; 1 without it.
    int (*reflectionBounces)() = nullptr;
    // Brings the light's halo and flare in line with its settings and with
    // whether it is enabled on an active game object; nothing without it.
    void (*updateLightEffects)(Light& light, bool activeAndEnabled) = nullptr;
};

// Zeroed before any class is initialized; entries are set in place.
LightingSceneHooks& GetLightingSceneHooks();
