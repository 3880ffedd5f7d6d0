// The serialized form of RuntimeInitializeOnLoadManager: the name tables,
// the class and method records, then the two call lists.
#pragma once

#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

// One template serves reading and writing, so the order of these lines is the stored layout;
// moving a field or an Align makes existing data read wrongly.
template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_AssemblyNameIndex);
    TRANSFER(m_NamespaceIndex);
    transfer.Align();
    TRANSFER(m_ClassName);
    transfer.Align();
    TRANSFER(m_NumOfMethods);
    TRANSFER(m_MethodIndex);
    transfer.Align();
    TRANSFER(m_IsMoxelClass);
    // The bool is a single byte, so the position is aligned again before the next record's
    // indices.
    transfer.Align();
}

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_ClassIndex);
    TRANSFER(m_MethodName);
    // The name's length varies, so the number after it needs the position aligned first.
    transfer.Align();
    TRANSFER(m_OrderNumber);
    transfer.Align();
}

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_AssemblyNames);
    TRANSFER(m_NamespaceNames);
    transfer.Align();
    TRANSFER(m_ClassInfos);
    transfer.Align();
    TRANSFER(m_ClassMethodInfos);
    transfer.Align();
    // Both call lists hold int32_t values only, so the second starts aligned without an Align
    // between them.
    TRANSFER(m_MoxelMethodExecutionOrders);
    TRANSFER(m_MethodExecutionOrders);
    transfer.Align();
    transfer.Align();
}
