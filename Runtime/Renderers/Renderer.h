// Renderer: the base of every component that draws, holding what scripts
// reach: the material list with the renderer's own material instances, and
// the sorting layer and order (stored in 16 bits, as drawing sorts by them).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

class Renderer : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Renderer, Moxel::Component, 25, true)
public:
    using MaterialList = std::vector<PPtr<Material>, stl_allocator<PPtr<Material>, kMemBaseObjectId>>;

    Renderer(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const MaterialList& GetMaterials() const { return m_Materials; }
    void SetMaterials(const MaterialList& materials) { m_Materials = materials; }
    int GetMaterialCount() const { return static_cast<int>(m_Materials.size()); }
    // The reference at the index; an empty one outside the list.
    PPtr<Material> GetMaterial(int index) const;
    // New slots are empty; a negative count empties the list.
    void SetMaterialCount(int count);
    // An index outside the list changes nothing.
    void SetMaterialAt(int32_t instanceID, int index);
    // This renderer's own material at the index (instantiated from the one
    // there, or from an empty material), stored back there; the list grows
    // to hold it. Null for a negative index.
    Material* GetMaterialInstance(int index);

    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(int32_t layerID) { m_SortingLayerID = layerID; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }

private:
    MaterialList m_Materials;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
};
