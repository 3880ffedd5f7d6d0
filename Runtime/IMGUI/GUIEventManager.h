// GUIEventManager: the queue of input events waiting for the immediate-mode
// GUI. The shell's input update queues copies; the GUI manager sends each to
// the GUI and takes out those a control used, and the scripts pop the rest
// oldest first. Events that can never reach a control (Ignore, ContextClick)
// are not kept. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/GUIEventData.h"
#include "Runtime/Memory/StlAllocator.h"

// A queued event with the number that names it while it is queued, which
// stays its own when events before it leave the queue.
struct QueuedGUIEvent
{
    uint64_t serial = 0;
    GUIEventData event;
};

class GUIEventManager
{
public:
    using Events = std::vector<QueuedGUIEvent, stl_allocator<QueuedGUIEvent, kMemManagerId>>;

    GUIEventManager() = default;
    GUIEventManager(const GUIEventManager&) = delete;
    GUIEventManager& operator=(const GUIEventManager&) = delete;

    void QueueEvent(const GUIEventData& event);
    // Copies the oldest queued event into `event` and removes it; false,
    // leaving `event` alone, when the queue is empty.
    bool PopEvent(GUIEventData& event);
    size_t GetQueuedCount() const { return m_Events.size() - m_ReadIndex; }
    // The queued events, oldest first, as they are now.
    Events GetQueuedEvents() const;
    // Takes the event of that number out of the queue; false when it is no
    // longer queued (popped meanwhile).
    bool EraseQueued(uint64_t serial);
    // Drops every queued event and gives the storage back.
    void Clear();

private:
    Events m_Events;
    size_t m_ReadIndex = 0;
    uint64_t m_NextSerial = 1;
};

GUIEventManager& GetGUIEventManager();
