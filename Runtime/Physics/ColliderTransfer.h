// The serialized form of Collider: its physic material and trigger flag
// where the collider type has them, then the enabled flag.
#pragma once

#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction> void Collider::TransferEnabled(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBoolean | kMetaHidden);
    transfer.Align();
}

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
        TRANSFER_WITH_FLAGS(m_Material, kMetaScriptVisible);
    if (SupportsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaScriptVisible);
    TransferEnabled(transfer);
}
