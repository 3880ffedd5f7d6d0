// The serialized form of Behaviour: the enabled flag (one byte, then
// alignment to 4) after the component's fields.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ComponentTransfer.h"

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaBoolean | kMetaHidden);
    transfer.Align();
}
