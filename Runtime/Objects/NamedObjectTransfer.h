// The serialized form of NamedObject: the name, read under the string label.
#pragma once
#include "Runtime/Memory/TempString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/TransferFlags.h"

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TempString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
        m_Name.Assign(name.c_str(), kMemStringId);
}
