#include "Runtime/Procedural/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Procedural/SubstanceSystem.h"
#include "Runtime/Procedural/SubstanceTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"

SubstanceArchive::SubstanceArchive(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackageData(kMemDynamicArray)
{}

SubstanceArchive::~SubstanceArchive()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->NotifyPackageDestruction(this);
    for (auto& [name, data] : m_LinkedData)
        LabelFree(data, kMemSubstance);
    m_LinkedData.clear();
}

template <class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFERS(SubstanceArchive)

void SubstanceArchive::PostInitializeClass() { SetSubstanceSystem(new SubstanceSystem()); }

void SubstanceArchive::CleanupClass()
{
    SubstanceSystem* system = GetSubstanceSystem();
    SetSubstanceSystem(nullptr);
    delete system;
}

void SubstanceArchive::SetPackageData(const uint8_t* data, size_t size)
{
    m_PackageData.resize_uninitialized(size);
    if (size != 0)
        std::memcpy(m_PackageData.data(), data, size);
}

bool SubstanceArchive::SaveLinkedData(const std::string& name, const void* data, size_t size)
{
    if (HasLinkedData(name))
    {
        LogWarning("Trying to save linked substance data to a package that already has it");
        return false;
    }
    void* copy = LabelAlloc(size, kSubstanceLinkedDataAlignment, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory);
    if (copy == nullptr)
    {
        LogWarning("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, data, size);
    m_LinkedData[name] = copy;
    return true;
}

const void* SubstanceArchive::GetLinkedData(const std::string& name) const
{
    const auto found = m_LinkedData.find(name);
    return found != m_LinkedData.end() ? found->second : nullptr;
}
