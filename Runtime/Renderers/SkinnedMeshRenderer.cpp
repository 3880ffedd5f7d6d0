// The skinned mesh renderer's mesh and bone references.
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaScriptVisible);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMetaScriptVisible);
    transfer.Align();
    TRANSFER(m_Mesh);
    transfer.Transfer(m_Bones, "m_Bones", kMetaHidden);
    transfer.Align();
    TRANSFER(m_BlendShapeWeights);
    TRANSFER(m_RootBone);
    TRANSFER(m_AABB);
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kMetaHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SkinnedMeshRenderer)

void SkinnedMeshRenderer::SetBones(std::span<const int32_t> boneInstanceIDs)
{
    m_Bones.resize(boneInstanceIDs.size());
    for (size_t i = 0; i < boneInstanceIDs.size(); ++i)
        m_Bones[i].SetInstanceID(boneInstanceIDs[i]);
}
