#include "Runtime/IMGUI/GUIManager.h"

#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"

#include "Runtime/IMGUI/GUIState.h"

namespace
{
GUIManager* g_GUIManager = nullptr;
int32_t g_GUIDefaultFontID = 0;
GUIPassCallbacks g_PassCallbacks;

constexpr int kLayoutNone = 0;
constexpr int kLayoutAutomatic = 1;
constexpr int kSkinModeGame = 0;
}  // namespace

void SetGUIPassCallbacks(const GUIPassCallbacks& callbacks) { g_PassCallbacks = callbacks; }

bool GUIManager::DoGUIEvent(const GUIEventData& event)
{
    if (g_PassCallbacks.pass == nullptr || g_PassCallbacks.makeMasterEventCurrent == nullptr)
        return false;
    g_PassCallbacks.makeMasterEventCurrent();
    GUIEventData& current = *GetGUIState().currentEvent;
    const auto usesLayout = [](const MonoBehaviour& behaviour) {
        return g_PassCallbacks.usesLayout == nullptr || g_PassCallbacks.usesLayout(behaviour);
    };
    // Each pass may remove behaviours from the list: walk a copy of it.
    std::vector<MonoBehaviour*> behaviours;
    for (ListNode<MonoBehaviour>* node = m_GUIBehaviours.begin(); node != m_GUIBehaviours.end(); node = node->GetNext())
        behaviours.push_back(node->GetOwner());
    for (MonoBehaviour* behaviour : behaviours)
    {
        if (!usesLayout(*behaviour))
            continue;
        current = event;
        current.type = kGUIEventLayout;
        g_PassCallbacks.pass(*behaviour, kLayoutAutomatic, kSkinModeGame);
    }
    current = event;
    for (MonoBehaviour* behaviour : behaviours)
    {
        if (g_PassCallbacks.pass(*behaviour, usesLayout(*behaviour) ? kLayoutAutomatic : kLayoutNone, kSkinModeGame))
            return true;
    }
    return false;
}

void GUIManager::ProcessInputEvents()
{
    GUIEventData event;
    while (GetGUIEventManager().PopEvent(event))
    {
        const bool isMouse = event.type >= kGUIEventMouseDown && event.type <= kGUIEventMouseDrag;
        if (DoGUIEvent(event) && isMouse)
            m_MouseUsed = true;
    }
}

void GUIManager::Repaint()
{
    GUIEventData repaint;
    repaint.type = kGUIEventRepaint;
    DoGUIEvent(repaint);
}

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
    MOXEL_ASSERT(g_GUIManager != nullptr);
    return *g_GUIManager;
}

GUIManager* GetGUIManagerPtr() { return g_GUIManager; }

void SetGUIDefaultFont(Object* font) { g_GUIDefaultFontID = font != nullptr ? font->GetInstanceID() : 0; }

Object* GetGUIDefaultFont() { return InstanceIDToObject(g_GUIDefaultFontID); }
