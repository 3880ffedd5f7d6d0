// The serialized form of Collider2D: the behaviour's fields, the material,
// the trigger and effector flags, then the offset.
#pragma once

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Material);
    TRANSFER(m_IsTrigger);
    TRANSFER(m_UsedByEffector);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_Offset, kMetaCompoundMathType);
}
