// Slot words: index field in bits 0-23 (own index when allocated, next free
// slot when free), generation in bits 24-31.
#include "Runtime/Support/VersionedHandlePool.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr uint32_t kIndexMask = 0x00FFFFFFu;
constexpr uint32_t kGenerationMask = 0xFF000000u;
constexpr uint32_t kGenerationOne = 0x01000000u;
// Slot 0 is reserved and never matches a handle.
constexpr uint32_t kReservedSlot = kIndexMask;

void LogBadFree(const char* what, uint32_t value)
{
    LogMessage(FormatString("VersionedHandlePool: %s 0x%08X is not allocated; not freed", what, value).c_str(), 0,
               "", 0, kLogModeError);
}
}

VersionedHandlePool::VersionedHandlePool(MemLabelIdentifier label) : m_Slots(label), m_FreeHead(1)
{
    m_Slots.push_back(kReservedSlot);
}

uint32_t VersionedHandlePool::Allocate()
{
    // The last possible slot links to index 0: no slot after it fits the
    // 24-bit field, and the reserved slot must never be handed out.
    if (m_FreeHead == 0)
    {
        LogMessage("VersionedHandlePool: all handle slots are in use", 0, "", 0, kLogModeError);
        return 0;
    }
    if (m_FreeHead == m_Slots.size())
        m_Slots.push_back((m_FreeHead + 1) & kIndexMask);
    uint32_t index = m_FreeHead;
    uint32_t slot = m_Slots[index];
    m_FreeHead = slot & kIndexMask;
    uint32_t handle = index | ((slot & kGenerationMask) + kGenerationOne);
    m_Slots[index] = handle;
    return handle;
}

uint32_t VersionedHandlePool::AllocateIndex() { return Allocate() & kIndexMask; }

bool VersionedHandlePool::IsAllocatedIndex(uint32_t index) const
{
    return index != 0 && index < m_Slots.size() && (m_Slots[index] & kIndexMask) == index;
}

bool VersionedHandlePool::IsValid(uint32_t handle) const
{
    uint32_t index = handle & kIndexMask;
    return index != 0 && index < m_Slots.size() && m_Slots[index] == handle;
}

void VersionedHandlePool::PushFree(uint32_t index)
{
    m_Slots[index] = (m_Slots[index] & kGenerationMask) | m_FreeHead;
    m_FreeHead = index;
}

void VersionedHandlePool::Free(uint32_t handle)
{
    if (!IsValid(handle))
    {
        LogBadFree("handle", handle);
        return;
    }
    PushFree(handle & kIndexMask);
}

void VersionedHandlePool::FreeIndex(uint32_t index)
{
    if (!IsAllocatedIndex(index))
    {
        LogBadFree("index", index);
        return;
    }
    PushFree(index);
}

void VersionedHandlePool::FreeAll()
{
    for (uint32_t index = 1; index < m_Slots.size(); ++index)
    {
        if (IsAllocatedIndex(index))
            PushFree(index);
    }
}
