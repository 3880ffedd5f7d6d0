// The box collider's stored references.
#include "Runtime/Physics/BoxCollider.h"

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Material);
}

IMPLEMENT_OBJECT_TRANSFERS(BoxCollider)
