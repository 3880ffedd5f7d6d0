// The serialized form of ResourceManager: the container (key, reference)
// pairs, then the dependency records. Every read leaves the records sorted.
#pragma once

#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Object);
    TRANSFER(m_Dependencies);
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Container);
    TRANSFER(m_DependentAssets);
    if constexpr (TransferFunction::kIsReading)
        SortDependentAssets();
}
