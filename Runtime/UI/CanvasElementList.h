// CanvasElementList: the flat, hierarchy-ordered records a canvas batches,
// and the slots through which canvas renderers own records in it. A slot
// attached to a list knows its record's index; the list knows its slots so
// it can let them go when it is cleared or released.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/UI/CanvasBatching.h"

namespace UI
{
struct CanvasElementList;

struct ElementSlot
{
    CanvasElementList* list = nullptr;
    int32_t recordIndex = -1;
    int32_t slotIndex = -1;
    // The drawing position in the canvas tree; -1 while detached.
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return list != nullptr; }
    CanvasElementRecord& Record() const;
};

struct CanvasElementList
{
    CanvasElementList() { matrix.SetIdentity(); }

    // World to the root canvas's local space.
    Matrix4x4f matrix;
    // In order of attachment; null where a slot left.
    std::vector<ElementSlot*> slots;
    std::vector<CanvasElementRecord> records;
    bool batchesDirty = false;
    bool hierarchyDirty = false;

    void MarkAllDirty()
    {
        batchesDirty = true;
        hierarchyDirty = true;
    }
};

// Appends a default record (identity matrix) for the slot.
void AddElementSlot(ElementSlot& slot, CanvasElementList& list);
// Detaches the slot; its record stays until the next rebuild.
void RemoveElementSlot(ElementSlot& slot);
// Detaches every slot; no slots or records, storage kept.
void ClearElementList(CanvasElementList& list);
// Detaches every slot and frees the storage.
void ReleaseElementList(CanvasElementList& list);
}  // namespace UI
