// The serialized form of Effector2D: the behaviour's fields, then the
// collider mask's switch and the mask, for the effector kinds' transfers.
#pragma once

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Effector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_UseColliderMask, kMetaHidden);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_ColliderMask, kMetaHidden);
}
