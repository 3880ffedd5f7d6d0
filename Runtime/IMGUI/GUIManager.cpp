#include "Runtime/IMGUI/GUIManager.h"

#include <cassert>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"

namespace
{
GUIManager* g_GUIManager = nullptr;
int32_t g_GUIDefaultFontID = 0;
}  // namespace

void CreateGUIManager()
{
    if (g_GUIManager == nullptr)
        g_GUIManager = LabelNewObject<GUIManager>(kMemManagerId);
}

void DestroyGUIManager()
{
    LabelDeleteObject(g_GUIManager, kMemManagerId);
    g_GUIManager = nullptr;
}

GUIManager& GetGUIManager()
{
    assert(g_GUIManager != nullptr);
    return *g_GUIManager;
}

GUIManager* GetGUIManagerPtr() { return g_GUIManager; }

void SetGUIDefaultFont(Object* font) { g_GUIDefaultFontID = font != nullptr ? font->GetInstanceID() : 0; }

Object* GetGUIDefaultFont() { return InstanceIDToObject(g_GUIDefaultFontID); }
