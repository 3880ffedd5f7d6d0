// CanvasElementList: attaching and detaching renderer slots.
#include "Runtime/UI/CanvasElementList.h"

#include "Runtime/Core/Assert.h"

namespace UI
{
namespace
{
// Ties renderer slots to records by index: attaching appends one record and one slot pointer, and
// detaching nulls the list's pointer and resets the slot. Clearing and releasing reset the slots
// first, while the list can still reach them, and only then drop both arrays.
void Detach(ElementSlot& slot)
{
    slot.list = nullptr;
    slot.recordIndex = -1;
    slot.slotIndex = -1;
    slot.absoluteDepth = -1;
}

void DetachAll(CanvasElementList& list)
{
    for (ElementSlot* slot : list.slots)
    {
        if (slot != nullptr && slot->list == &list)
            Detach(*slot);
    }
}
}  // namespace

CanvasElementRecord& ElementSlot::Record() const
{
    MOXEL_ASSERT(list != nullptr && recordIndex >= 0 && recordIndex < static_cast<int32_t>(list->records.size()));
    return list->records[static_cast<size_t>(recordIndex)];
}

void AddElementSlot(ElementSlot& slot, CanvasElementList& list)
{
    MOXEL_ASSERT(!slot.IsAttached());
    slot.list = &list;
    slot.recordIndex = static_cast<int32_t>(list.records.size());
    slot.slotIndex = static_cast<int32_t>(list.slots.size());
    list.records.emplace_back();
    list.slots.push_back(&slot);
    list.MarkAllDirty();
}

void RemoveElementSlot(ElementSlot& slot)
{
    CanvasElementList* list = slot.list;
    if (list == nullptr)
        return;
    // Nulled, not erased, so later slots keep valid indices: with slots 0, 1 and 2, removing 1
    // leaves slot 2 at index 2. This must precede Detach, which sets slotIndex to -1.
    list->slots[static_cast<size_t>(slot.slotIndex)] = nullptr;
    Detach(slot);
    list->MarkAllDirty();
}

void ClearElementList(CanvasElementList& list)
{
    DetachAll(list);
    list.slots.clear();
    list.records.clear();
}

void ReleaseElementList(CanvasElementList& list)
{
    DetachAll(list);
    std::vector<ElementSlot*>().swap(list.slots);
    std::vector<CanvasElementRecord>().swap(list.records);
}
}  // namespace UI
