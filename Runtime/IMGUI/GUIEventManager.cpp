#include "Runtime/IMGUI/GUIEventManager.h"

void GUIEventManager::QueueEvent(const GUIEventData& event)
{
    if (event.type == kGUIEventIgnore || event.type == kGUIEventContextClick)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::PopEvent(GUIEventData& event)
{
    if (m_ReadIndex >= m_Events.size())
        return false;
    event = m_Events[m_ReadIndex++];
    // Popped events are released once the queue runs dry, so it never grows
    // across frames.
    if (m_ReadIndex == m_Events.size())
        Clear();
    return true;
}

void GUIEventManager::Clear()
{
    decltype(m_Events)().swap(m_Events);
    m_ReadIndex = 0;
}

GUIEventManager& GetGUIEventManager()
{
    static GUIEventManager s_EventManager;
    return s_EventManager;
}
