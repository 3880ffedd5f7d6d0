// The handle table: slots with a generation, so that a handle that was
// freed (and whose slot may hold another object now) finds nothing.
#include "Platform/ScriptRuntime/GCHandle.h"

#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"

namespace ostrac
{
namespace
{
// A handle is the slot index + 1 in its low 24 bits and the slot's generation in the high 8.
constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxSlots = kIndexMask;

struct Slot
{
    Ref<Object> target;
    uint8_t generation = 1;
    bool used = false;
};

struct HandleTable
{
    Mutex mutex;
    MetadataVector<Slot> slots;
    MetadataVector<uint32_t> freeSlots;
};

HandleTable& GetHandleTable()
{
    static HandleTable table;
    return table;
}

Slot* FindSlot(HandleTable& table, GCHandle handle)
{
    uint32_t index = (handle & kIndexMask);
    if (index == 0 || index > table.slots.size())
        return nullptr;
    Slot& slot = table.slots[index - 1];
    if (!slot.used || slot.generation != (handle >> kIndexBits))
        return nullptr;
    return &slot;
}
} // namespace

GCHandle GCHandleNew(Object* object)
{
    if (object == nullptr)
        return kInvalidGCHandle;
    HandleTable& table = GetHandleTable();
    Mutex::AutoLock lock(table.mutex);
    uint32_t index;
    if (!table.freeSlots.empty())
    {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    else
    {
        if (table.slots.size() >= kMaxSlots)
        {
            LogError("Out of GC handles");
            return kInvalidGCHandle;
        }
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.target = object;
    slot.used = true;
    return (index + 1) | (static_cast<uint32_t>(slot.generation) << kIndexBits);
}

void GCHandleFree(GCHandle handle)
{
    Ref<Object> released;
    HandleTable& table = GetHandleTable();
    {
        Mutex::AutoLock lock(table.mutex);
        Slot* slot = FindSlot(table, handle);
        if (slot == nullptr)
            return;
        released = std::move(slot->target);
        slot->used = false;
        // Generation 0 never occurs, so no handle is ever 0 or matches a freed slot.
        slot->generation = static_cast<uint8_t>(slot->generation == 255 ? 1 : slot->generation + 1);
        table.freeSlots.push_back((handle & kIndexMask) - 1);
    }
    // Released outside the lock: a destructor may free further handles.
}

Ref<Object> GCHandleGetTarget(GCHandle handle)
{
    HandleTable& table = GetHandleTable();
    Mutex::AutoLock lock(table.mutex);
    Slot* slot = FindSlot(table, handle);
    return slot != nullptr ? slot->target : nullptr;
}

int32_t FreeAllGCHandles()
{
    int32_t freed = 0;
    HandleTable& table = GetHandleTable();
    MetadataVector<Slot> slots;
    {
        Mutex::AutoLock lock(table.mutex);
        slots.swap(table.slots);
        MetadataVector<uint32_t>().swap(table.freeSlots);
    }
    for (Slot& slot : slots)
        freed += slot.used ? 1 : 0;
    return freed;
}

} // namespace ostrac
