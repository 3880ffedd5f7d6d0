// The serialized form of MonoManager (version 2): the script references in
// instance-ID order, then the assembly file names.
#pragma once

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Scripts);
    TRANSFER(m_AssemblyNames);
}
