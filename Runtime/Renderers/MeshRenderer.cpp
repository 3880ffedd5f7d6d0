// The mesh renderer's stored references.
#include "Runtime/Renderers/MeshRenderer.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Materials);
    TRANSFER(m_ProbeAnchor);
    TRANSFER(m_AdditionalVertexStreams);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshRenderer)

PPtr<Material> MeshRenderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Material>();
    return m_Materials[static_cast<size_t>(index)];
}

void MeshRenderer::SetMaterialCount(int count) { m_Materials.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void MeshRenderer::SetMaterialAt(int32_t instanceID, int index)
{
    if (index < 0 || index >= GetMaterialCount())
        return;
    m_Materials[static_cast<size_t>(index)].SetInstanceID(instanceID);
}
