#include "Runtime/Textures/ProceduralTextureSystem.h"

#include <atomic>

namespace
{
// Read by the preload thread, set on the main thread at start-up and shutdown.
std::atomic<ProceduralTextureSystem*> g_ProceduralTextureSystem{nullptr};
}  // namespace

ProceduralTextureSystem* GetProceduralTextureSystem() { return g_ProceduralTextureSystem.load(); }

void SetProceduralTextureSystem(ProceduralTextureSystem* system) { g_ProceduralTextureSystem.store(system); }
