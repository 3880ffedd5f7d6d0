// The name of named assets and its serialized form.
#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Support/TempString.h"

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.c_str()) != 0)
        m_Name.Assign(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TempString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaHidden);
    if constexpr (TransferFunction::kIsReading)
        m_Name.Assign(name.c_str(), kMemStringId);
}

IMPLEMENT_OBJECT_TRANSFERS(NamedObject)
