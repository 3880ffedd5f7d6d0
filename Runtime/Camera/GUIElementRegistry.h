// GUIElementRegistry: the screen elements the GUI layers draw and hit-test,
// held by instance ID in ascending order. Enabling and disabling an element
// only queues a record; the queue is applied when a GUI layer renders, so
// the set stays as the last render left it between two renders.
#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Memory/DynamicArray.h"

class GUIElementRegistry
{
public:
    void QueueAdd(int32_t instanceID);
    void QueueRemove(int32_t instanceID);
    // Applies the queued records in arrival order and empties the queue.
    void Flush();
    // Forgets the set and the queue.
    void Clear();

    // Ascending, no duplicates; IDs of destroyed elements stay until their
    // removal is flushed.
    std::span<const int32_t> GetElementIDs() const;
    bool IsEmpty() const;
    size_t GetPendingCount() const;

private:
    struct PendingRecord
    {
        bool add;
        int32_t instanceID;
    };
    DynamicArray<int32_t> m_ElementIDs{kMemRendererId};
    DynamicArray<PendingRecord> m_Pending{kMemRendererId};
};

// The process's registry.
GUIElementRegistry& GetGUIElementRegistry();
