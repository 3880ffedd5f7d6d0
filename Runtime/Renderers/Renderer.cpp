// The renderer's material list and sorting values.
#include "Runtime/Renderers/Renderer.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Materials);
    TRANSFER(m_SortingLayerID);
    TRANSFER(m_SortingOrder);
    // The 16-bit order leaves the fields of every renderer class after it aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(Renderer)

PPtr<Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Material>();
    return m_Materials[static_cast<size_t>(index)];
}

void Renderer::SetMaterialCount(int count) { m_Materials.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void Renderer::SetMaterialAt(int32_t instanceID, int index)
{
    if (index < 0 || index >= GetMaterialCount())
        return;
    m_Materials[static_cast<size_t>(index)].SetInstanceID(instanceID);
}

Material* Renderer::GetMaterialInstance(int index)
{
    if (index < 0)
        return nullptr;
    Material* current = DynamicObjectCast<Material>(InstanceIDToObject(GetMaterial(index).GetInstanceID()));
    Material* instance = Material::GetInstantiatedMaterial(current, *this);
    if (instance == nullptr)
        return nullptr;
    if (index >= GetMaterialCount())
        SetMaterialCount(index + 1);
    SetMaterialAt(instance->GetInstanceID(), index);
    return instance;
}
