// SkinnedMeshRenderer: a renderer holding the references to the mesh it
// deforms and to the bones that deform it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PPtr.h"

class SkinnedMeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137, false)
public:
    using BoneList = std::vector<PPtr<Transform>, stl_allocator<PPtr<Transform>, kMemBaseObjectId>>;

    SkinnedMeshRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererSkinnedMesh, label, mode)
    {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const BoneList& GetBones() const { return m_Bones; }
    // One bone per instance ID, in order (0 for a missing bone).
    void SetBones(std::span<const int32_t> boneInstanceIDs);

    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t instanceID) { m_Mesh.SetInstanceID(instanceID); }

private:
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    BoneList m_Bones;
    std::vector<float, stl_allocator<float, kMemBaseObjectId>> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = kZeroAABB;
    bool m_DirtyAABB = true;
};
