// The mesh collider's stored references.
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Physics/ColliderTransfer.h"

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshCollider)
