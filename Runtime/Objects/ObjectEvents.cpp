// Per-object event callbacks, in nodes of one pool ("EventManager").
#include "Runtime/Objects/Object.h"
#include "Runtime/Support/FixedSizePool.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

struct ObjectEventNode
{
    void* userData;
    ObjectEventNode* next;
    ObjectEventCallback callback;
};

namespace
{
struct EventNodePool : FixedSizePool
{
    EventNodePool() : FixedSizePool("EventManager", sizeof(ObjectEventNode), 4096, kMemPoolAllocId, 16) {}
};

RuntimeStaticSlot<EventNodePool> g_EventPool(kMemManagerId);
RuntimeStaticSlotRegistration s_EventPoolRegistration(g_EventPool, "Objects", "EventManager",
                                                      kRuntimeStaticCreateAtInit, 0);
}  // namespace

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    EventNodePool* pool = g_EventPool.Get();
    void* memory = pool != nullptr ? pool->Allocate(sizeof(ObjectEventNode)) : nullptr;
    if (memory == nullptr)
        return;
    m_EventIndex = new (memory) ObjectEventNode{userData, m_EventIndex, callback};
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    for (ObjectEventNode** link = &m_EventIndex; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            g_EventPool.Get()->Deallocate(node);
            return;
        }
    }
}

bool Object::ContainsEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventNode* node = m_EventIndex; node != nullptr; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

// The next node is taken before each call, so a callback may remove its own.
void Object::InvokeEvent(int eventCode)
{
    ObjectEventNode* node = m_EventIndex;
    while (node != nullptr)
    {
        ObjectEventNode* next = node->next;
        node->callback(node->userData, this, eventCode);
        node = next;
    }
}

void Object::ReleaseEvents()
{
    while (m_EventIndex != nullptr)
    {
        ObjectEventNode* node = m_EventIndex;
        m_EventIndex = node->next;
        g_EventPool.Get()->Deallocate(node);
    }
}
