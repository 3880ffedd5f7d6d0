#include "Runtime/Textures/ScreenManager.h"

#include <cassert>

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
ScreenManager* g_ScreenManager = nullptr;
}  // namespace

void CreateScreenManager()
{
    if (g_ScreenManager == nullptr)
        g_ScreenManager = LabelNewObject<ScreenManager>(kMemManagerId);
}

void ReleaseScreenManager()
{
    LabelDeleteObject(g_ScreenManager, kMemManagerId);
    g_ScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    assert(g_ScreenManager != nullptr);
    return *g_ScreenManager;
}

ScreenManager* GetScreenManagerPtr() { return g_ScreenManager; }
