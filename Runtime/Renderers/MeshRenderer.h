// MeshRenderer (least form): the renderer of a mesh filter's mesh. Only its
// stored references exist yet (the unused-asset walk follows them): its
// materials, the light-probe anchor and the additional vertex streams, with
// the material list's operations that scripts use.
#pragma once

#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

class MeshRenderer : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Moxel::Component, 23, false)
public:
    // The registry base is Renderer (25), a placeholder until renderers exist.
    static constexpr int kRendererClassID = 25;
    using MaterialList = std::vector<PPtr<Material>, stl_allocator<PPtr<Material>, kMemBaseObjectId>>;

    MeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}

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
    int32_t GetProbeAnchorInstanceID() const { return m_ProbeAnchor.GetInstanceID(); }
    void SetProbeAnchor(int32_t instanceID) { m_ProbeAnchor.SetInstanceID(instanceID); }
    int32_t GetAdditionalVertexStreamsInstanceID() const { return m_AdditionalVertexStreams.GetInstanceID(); }
    void SetAdditionalVertexStreams(int32_t instanceID) { m_AdditionalVertexStreams.SetInstanceID(instanceID); }

private:
    MaterialList m_Materials;
    PPtr<Transform> m_ProbeAnchor;
    PPtr<Mesh> m_AdditionalVertexStreams;
};
