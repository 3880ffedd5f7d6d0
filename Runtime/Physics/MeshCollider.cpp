// The mesh collider's stored references.
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Material);
    TRANSFER(m_Mesh);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshCollider)
