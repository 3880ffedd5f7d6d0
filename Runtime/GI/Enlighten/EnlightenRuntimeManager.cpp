// The GI module's start-up and shutdown.
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
Geo::AnsiAllocator* g_GIKitAllocator = nullptr;
}  // namespace

void StartEnlightenRuntime(void (**frameHookSlot)())
{
    if (g_GIKitAllocator != nullptr)
        return;
    g_GIKitAllocator = LabelNewObject<Geo::AnsiAllocator>(kMemGIId);
    Geo::SetMemoryAllocator(g_GIKitAllocator);
    CreateGISceneManager(frameHookSlot);
}

void StopEnlightenRuntime()
{
    if (g_GIKitAllocator == nullptr)
        return;
    DestroyGISceneManager();
    Geo::SetMemoryAllocator(nullptr);
    LabelDeleteObject(g_GIKitAllocator, kMemGIId);
    g_GIKitAllocator = nullptr;
}
