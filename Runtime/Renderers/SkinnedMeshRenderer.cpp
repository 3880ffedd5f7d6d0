// The skinned mesh renderer's mesh and bone references.
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
    TRANSFER(m_Bones);
}

IMPLEMENT_OBJECT_TRANSFERS(SkinnedMeshRenderer)

void SkinnedMeshRenderer::SetBones(std::span<const int32_t> boneInstanceIDs)
{
    m_Bones.resize(boneInstanceIDs.size());
    for (size_t i = 0; i < boneInstanceIDs.size(); ++i)
        m_Bones[i].SetInstanceID(boneInstanceIDs[i]);
}
