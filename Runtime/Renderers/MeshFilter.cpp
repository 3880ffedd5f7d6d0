// The mesh filter's stored mesh reference and its own mesh instance.
#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshFilter)

Mesh* MeshFilter::GetInstanceMesh()
{
    Mesh* shared = DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID()));
    Mesh* instance = Mesh::InstantiateForOwner(shared, *this);
    if (instance != nullptr)
        SetSharedMesh(instance->GetInstanceID());
    return instance;
}
