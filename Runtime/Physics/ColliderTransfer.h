// The serialized form of Collider: its physic material, the trigger and
// enabled flags (one byte each, then alignment to 4).
#pragma once

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Material);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaBoolean);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBoolean);
    transfer.Align();
}
