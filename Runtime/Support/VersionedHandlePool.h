// VersionedHandlePool: 32-bit handles made of a 24-bit slot index and an
// 8-bit generation. Freeing a slot and taking it again raises its
// generation, so handles of the earlier use stop being valid (until the
// generation wraps after 256 reuses). Handle 0 is never handed out.
// No lock: one owner at a time.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/DynamicArray.h"

class VersionedHandlePool
{
public:
    explicit VersionedHandlePool(MemLabelIdentifier label);
    ~VersionedHandlePool() = default;
    VersionedHandlePool(const VersionedHandlePool&) = delete;
    VersionedHandlePool& operator=(const VersionedHandlePool&) = delete;

    // 0, with a logged error, once all 2^24 - 1 slots are in use.
    uint32_t Allocate();
    uint32_t AllocateIndex();

    // Puts the slot at the front of the free list; the generation stays.
    // Handles and indices that are not currently allocated are refused with
    // a logged error rather than corrupting the free list.
    void Free(uint32_t handle);
    void FreeIndex(uint32_t index);

    // Every allocated slot, from index 1 upwards, goes to the front of the
    // free list in turn.
    void FreeAll();

    bool IsValid(uint32_t handle) const;
    // Slots ever used, the reserved slot 0 included.
    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }

private:
    bool IsAllocatedIndex(uint32_t index) const;
    void PushFree(uint32_t index);

    DynamicArray<uint32_t> m_Slots;
    uint32_t m_FreeHead;
};
