// Taking and returning slots of a container pool (NavSlotPool): the free
// list is popped, and an empty list doubles the array through the realloc
// hook, chaining the new slots in index order.
#pragma once

#include <new>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"

namespace MoxelNav
{
// -1 when the pool is at maxCapacity or cannot grow. fresh(slot) sets up
// each new slot.
template <class Slot, class Fresh> int32_t TakePoolSlot(NavSlotPool<Slot>& pool, int32_t maxCapacity, Fresh fresh)
{
    if (pool.freeHead < 0)
    {
        if (pool.capacity >= maxCapacity)
            return -1;
        const int32_t grown =
            pool.capacity == 0 ? 4 : (pool.capacity > maxCapacity / 2 ? maxCapacity : pool.capacity * 2);
        void* moved = NavRealloc(pool.slots, sizeof(Slot) * static_cast<size_t>(grown));
        if (moved == nullptr)
            return -1;
        pool.slots = static_cast<Slot*>(moved);
        for (int32_t i = pool.capacity; i < grown; ++i)
        {
            new (&pool.slots[i]) Slot{};
            fresh(pool.slots[i]);
            pool.slots[i].next = i + 1 < grown ? i + 1 : -1;
        }
        pool.freeHead = pool.capacity;
        pool.capacity = grown;
    }
    const int32_t index = pool.freeHead;
    pool.freeHead = pool.slots[index].next;
    pool.slots[index].next = 0;
    return index;
}

template <class Slot> void ReleasePoolSlot(NavSlotPool<Slot>& pool, int32_t index)
{
    pool.slots[index].next = pool.freeHead;
    pool.freeHead = index;
}

template <class Slot> void FreePool(NavSlotPool<Slot>& pool)
{
    NavFree(pool.slots);
    pool = NavSlotPool<Slot>{};
}
}  // namespace MoxelNav
