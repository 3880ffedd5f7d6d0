// The GUI's input event queue.
#include "Runtime/IMGUI/GUIEventManager.h"

#include <algorithm>

void GUIEventManager::QueueEvent(const GUIEventData& event)
{
    if (event.type == kGUIEventIgnore || event.type == kGUIEventContextClick)
        return;
    // Serials start at 1 and are not reset by Clear, so a number kept from earlier cannot match a
    // newer event.
    m_Events.push_back(QueuedGUIEvent{m_NextSerial++, event});
}

bool GUIEventManager::PopEvent(GUIEventData& event)
{
    if (m_ReadIndex >= m_Events.size())
        return false;
    // Popping only advances the read index; the entry stays in the vector until the queue is
    // cleared, which saves moving the rest forward.
    event = m_Events[m_ReadIndex++].event;
    // Popped events are released once the queue runs dry, so it never grows
    // across frames.
    if (m_ReadIndex == m_Events.size())
        Clear();
    return true;
}

GUIEventManager::Events GUIEventManager::GetQueuedEvents() const
{
    return Events(m_Events.begin() + static_cast<std::ptrdiff_t>(m_ReadIndex), m_Events.end());
}

bool GUIEventManager::EraseQueued(uint64_t serial)
{
    // The search starts at the read index, so an event already popped but still stored is not
    // found.
    const auto first = m_Events.begin() + static_cast<std::ptrdiff_t>(m_ReadIndex);
    const auto found =
        std::find_if(first, m_Events.end(), [serial](const QueuedGUIEvent& queued) { return queued.serial == serial; });
    if (found == m_Events.end())
        return false;
    m_Events.erase(found);
    if (m_ReadIndex == m_Events.size())
        Clear();
    return true;
}

void GUIEventManager::Clear()
{
    // Swapping with an empty temporary frees the storage, which the vector's own clear would keep.
    Events().swap(m_Events);
    m_ReadIndex = 0;
}

GUIEventManager& GetGUIEventManager()
{
    static GUIEventManager s_EventManager;
    return s_EventManager;
}
