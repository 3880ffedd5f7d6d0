// GUIEventManager: the queue of input events waiting for the immediate-mode
// GUI. The shell's input update queues copies; the GUI pass pops them oldest
// first. Events that can never reach a control (Ignore, ContextClick) are
// not kept. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/IMGUI/GUIEventData.h"
#include "Runtime/Memory/StlAllocator.h"

class GUIEventManager
{
public:
    GUIEventManager() = default;
    GUIEventManager(const GUIEventManager&) = delete;
    GUIEventManager& operator=(const GUIEventManager&) = delete;

    void QueueEvent(const GUIEventData& event);
    // Copies the oldest queued event into `event` and removes it; false,
    // leaving `event` alone, when the queue is empty.
    bool PopEvent(GUIEventData& event);
    size_t GetQueuedCount() const { return m_Events.size() - m_ReadIndex; }
    // Drops every queued event and gives the storage back.
    void Clear();

private:
    std::vector<GUIEventData, stl_allocator<GUIEventData, kMemManagerId>> m_Events;
    size_t m_ReadIndex = 0;
};

GUIEventManager& GetGUIEventManager();
